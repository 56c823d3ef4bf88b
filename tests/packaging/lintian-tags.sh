# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Sourced by the package checks (tests/packaging/check_deb.sh,
# scripts/check-release.sh): which of lintian's lines are a failure.
#
# unexpected_lintian_tags FILE prints every tag in lintian's output FILE
# (run with --pedantic --display-info --display-experimental) that is an
# error, warning, info, pedantic or experimental tag, but the few that one
# debian/ for Debian 12, 13 and unstable cannot avoid, because what one
# release's lintian asks for breaks the build or the lintian of another:
# - unstable's lintian (pedantic) asks for debhelper compat 14: Debian 12's
#   debhelper offers 13 at most (it provides no debhelper-compat (= 14)), and
#   Debian 12's and 13's lintian recommend 13;
# - unstable's lintian (pedantic) calls Priority: optional and
#   Rules-Requires-Root: no redundant, as dpkg takes them so by default from
#   1.22.13 (Debian 13) on: Debian 12's dpkg takes a missing
#   Rules-Requires-Root as binary-targets (a build under fakeroot, which
#   build-essential lacks) and gives the package no Priority, and Debian 12's
#   lintian then wants one;
# - the Standards-Version is 4.7.2, the newest Debian 13's lintian knows
#   (a later one it would call newer than it knows): Debian 12's lintian
#   knows the Debian Policy up to 4.6.2 and calls 4.7.2 newer than it knows,
#   unstable's knows later ones and calls 4.7.2 out of date.
# An override in debian/ would not do: the older lintians call an override of
# a tag they do not know an error (alien-tag), and one they do not issue an
# unused-override.
unexpected_lintian_tags() {
    grep -E '^[EWIPX]: ' "$1" \
        | grep -vE '^P: veltarin source: package-uses-old-debhelper-compat-version 13( |$)' \
        | grep -vE '^P: veltarin source: redundant-(priority-optional|rules-requires-root-no)-field( |$)' \
        | grep -vE '^W: veltarin source: newer-standards-version 4\.7\.2 \(current is 4\.6\.[0-9]+\)$' \
        | grep -vE '^I: veltarin source: out-of-date-standards-version 4\.7\.2 ' || true
}
