# make run     installs what is missing, builds and starts the game
# make test    installs what is missing, builds and runs every test
# make bench   measures start-up, memory, idle processor time and the race,
#              side by side with a bare Qt window (bench/run.sh)
# make package builds the Debian package with dpkg-buildpackage from a copy of
#              the tree: veltarin_<version>_amd64.deb lands in build/deb
# make autopkgtest  builds the package, installs it, plays the installed game
#              (debian/tests), then purges it; needs root and apt

BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup build run test bench package autopkgtest clean

all: build

setup:
	@scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/Veltarin

test: build
	cd $(BUILD) && ctest --output-on-failure

bench: build
	bench/run.sh $(BUILD)

VERSION = $(shell dpkg-parsechangelog -S Version)
DEB = $(BUILD)/deb/veltarin_$(VERSION)_$(shell dpkg-architecture -qDEB_HOST_ARCH).deb

package: setup
	DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" scripts/build-deb.sh . $(BUILD)/deb
	@echo "The package: $(DEB)"

autopkgtest: package
	tests/packaging/autopkgtest.sh $(DEB) .

clean:
	rm -rf $(BUILD)
