#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a small C program
# against what was installed, as another project would: once with the
# pkg-config file, once with find_package(Zephlin_DLL). Both must compile
# with the installed header alone and run against the installed library.
# The installed zephlin answers too.
# Usage: installed_library_test.sh BUILD_DIR CONSUMER_SOURCE_DIR SONAME
set -euo pipefail
build=$(realpath "$1")
consumer=$(realpath "$2")
soname=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for file in bin/zephlin include/Zephlin_DLL.h include/Zephlin_DLL_version.h \
    share/man/man1/zephlin.1.gz share/bash-completion/completions/zephlin \
    lib/udev/rules.d/70-zephlin-writer.rules; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
pc=$(find "$prefix" -name Zephlin_DLL.pc)
[ -n "$pc" ] || fail "no pkg-config file"
libdir=$(dirname "$(dirname "$pc")")
[ -L "$libdir/libZephlin_DLL.so" ] && [ -L "$libdir/$soname" ] ||
    fail "the library's SONAME links are missing in $libdir"
grep -qx "prefix=$prefix" "$pc" || fail "the pkg-config file does not name the prefix: $(head -1 "$pc")"

export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046 # the flags are words
cc -std=c11 -Wall -Wextra -Werror -o "$scratch/by-pkg-config" "$consumer/consumer.c" \
    $(pkg-config --cflags --libs Zephlin_DLL)
LD_LIBRARY_PATH=$libdir "$scratch/by-pkg-config" | grep -q "^consumer: 36 parts" ||
    fail "the program built with pkg-config does not read the catalogue"

cmake -S "$consumer" -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$prefix" >"$scratch/consumer.log" ||
    { cat "$scratch/consumer.log" >&2; fail "find_package(Zephlin_DLL) failed"; }
cmake --build "$scratch/consumer" >>"$scratch/consumer.log" ||
    { cat "$scratch/consumer.log" >&2; fail "the CMake consumer does not build"; }
LD_LIBRARY_PATH=$libdir "$scratch/consumer/consumer" | grep -q "^consumer: 36 parts" ||
    fail "the program built with find_package does not read the catalogue"

LD_LIBRARY_PATH=$libdir "$prefix/bin/zephlin" --version | grep -q "^zephlin " ||
    fail "the installed zephlin gives no version"
echo "installed into $prefix and built against it"
