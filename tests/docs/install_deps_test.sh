#!/usr/bin/env bash
# scripts/install-deps: what it installs for building and running (make run)
# names none of the tests' heavy tools, and what it installs for the tests
# holds every package of that.
#
# Usage: install_deps_test.sh PATH_TO_INSTALL_DEPS
set -u
script=$1
fail() {
  echo "install_deps_test: FAIL: $*" >&2
  exit 1
}

build=$("$script" --list build) || fail "--list build failed"
test=$("$script" --list test) || fail "--list test failed"
[[ -n $build ]] || fail "--list build prints nothing"
for package in inkscape xterm xvfb hp2xx imagemagick librsvg2-bin; do
  if grep -qxF -- "$package" <<<"$build"; then
    fail "--list build names $package, which only the tests use"
  fi
done
while read -r package; do
  grep -qxF -- "$package" <<<"$test" || fail "--list test lacks $package of --list build"
done <<<"$build"
echo "install_deps_test: ok"
