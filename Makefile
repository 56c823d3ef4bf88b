# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# make run       installs what playing needs (scripts/setup.sh play: the
#                compiler, CMake, Qt and the fonts) if missing, builds the game
#                alone and starts it
# make unit      builds and runs the headless unit and widget tests, the loop
#                while working (ctest -L unit, about half a minute)
# make test      installs what the tests need (scripts/setup.sh test: what
#                playing needs and the X servers, window managers, Orca, the
#                package tools …) if missing, builds and runs every test once
#                (ctest); the package check builds the package once
# make check-all what CI runs: every test, then everything a second time,
#                where it installs nothing: the package built twice and
#                compared, the whole suite built again with the sanitizers,
#                and the autopkgtest, which installs the package and purges it
#                (needs root and apt)
# make bench     measures start-up, memory, idle processor time and the race,
#                side by side with a bare Qt window (bench/run.sh)
# make package   builds the Debian package with dpkg-buildpackage from a copy of
#                the tree, after installing what that needs (scripts/setup.sh
#                package): veltarin_<version>_amd64.deb lands in build/deb
# make screenshots  makes the README's two screenshots in docs/ from the built
#                game on a private X server (scripts/screenshots.sh)
# make autopkgtest  builds the package, installs it, plays the installed game
#                (debian/tests), then purges it; needs root and apt
# make check-release RELEASE=trixie
#                the test command in a clean chroot of a Debian release (trixie
#                by default; bookworm, sid …), made once with debootstrap and
#                kept in /var/cache/veltarin-chroots (scripts/check-release.sh;
#                as root)
# make check-release-package RELEASE=sid
#                the package built there as Debian builds it, with its unit
#                tests, and that release's lintian --pedantic

BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup setup-play setup-package configure game build run unit test check-all bench screenshots package autopkgtest check-release check-release-package clean

all: build

setup:
	@scripts/setup.sh test

setup-play:
	@scripts/setup.sh play

setup-package:
	@scripts/setup.sh package

configure: setup-play
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

game: configure
	cmake --build $(BUILD) -j $(JOBS) --target Veltarin

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: game
	$(BUILD)/Veltarin

unit:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest -L unit -j $(JOBS) --output-on-failure

test: setup
	$(MAKE) build
	cd $(BUILD) && ctest --output-on-failure

check-all:
	VELTARIN_CHECK_ALL=1 scripts/test.sh

bench: build
	bench/run.sh $(BUILD)

screenshots: build
	scripts/screenshots.sh $(BUILD) docs

VERSION = $(shell dpkg-parsechangelog -S Version)
DEB = $(BUILD)/deb/veltarin_$(VERSION)_$(shell dpkg-architecture -qDEB_HOST_ARCH).deb

package: setup-package
	DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" scripts/build-deb.sh . $(BUILD)/deb
	@echo "The package: $(DEB)"

autopkgtest: package
	tests/packaging/autopkgtest.sh $(DEB) .

RELEASE ?= trixie

check-release:
	scripts/check-release.sh $(RELEASE)

check-release-package:
	scripts/check-release.sh $(RELEASE) package

clean:
	rm -rf $(BUILD)
