#!/usr/bin/env bash
# scripts/check-includes on scratch trees: every file that breaks an include
# rule is named and the check fails; files that keep the rules are not named,
# and a tree of them alone passes.
# Usage: check_includes_test.sh CHECK_INCLUDES
set -euo pipefail
checker=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A Git work tree with the given files (PATH=INCLUDE-LINE, several lines
# separated by '|') added to its index.
make_tree() {
    local root=$1
    shift
    git init -q "$root"
    local entry
    for entry in "$@"; do
        mkdir -p "$root/$(dirname "${entry%%=*}")"
        printf '%s\n' "${entry#*=}" | tr '|' '\n' >"$root/${entry%%=*}"
    done
    git -C "$root" add -A
}

clean=(
    'app/shell/core/clean.cpp=#include "buffer/core/code_buffer.h"|#include "Zephlin_DLL.h"|#include "support/checksum16.h"|#include <vector>|#include <sys/stat.h>'
    'app/shell/widgets/window.cpp=#include "shell/widgets/main_window.h"|#include <QString>|#include <qglobal.h>'
    'app/cli/clean_cli.cpp=#include "shell/core/workspace.h"|#include <queue>'
    'bench/bench_parts.h=#include "catalogue/chip_catalogue.h"'
)
broken=(
    'app/shell/core/qt_core.cpp=#include <QString>'
    'app/buffer/core/qt_lower_case.h=#include <qglobal.h>'
    'app/common/qt_module.h=#include <QtCore/QObject>'
    'app/production/core/widgets_in_core.cpp=#include "production/widgets/request_form_view.h"'
    'app/cli/widgets_in_cli.cpp=#include "shell/widgets/main_window.h"'
    'app/cli/qt_in_cli.cpp=#include <QCoreApplication>'
    'app/engineer/core/bare_name.cpp=#include "register_sheet.h"'
    'app/shell/core/engine_internal.cpp=#include "link/hid_device.h"'
    'app/buffer/core/angle_brackets.cpp=#include <buffer/core/code_buffer.h>'
    'bench/project/relative.cpp=#include "../bench_parts.h"'
)

make_tree "$scratch/clean" "${clean[@]}"
"$checker" "$scratch/clean" >"$scratch/clean.out" || fail "a clean tree fails: $(cat "$scratch/clean.out")"

make_tree "$scratch/mixed" "${clean[@]}" "${broken[@]}"
if "$checker" "$scratch/mixed" >"$scratch/mixed.out"; then
    fail "a tree with broken include rules passes"
fi
for entry in "${broken[@]}"; do
    grep -q "^${entry%%=*}:" "$scratch/mixed.out" || fail "${entry%%=*} is not named"
done
for entry in "${clean[@]}"; do
    if grep -q "^${entry%%=*}:" "$scratch/mixed.out"; then
        fail "${entry%%=*} is named though it keeps the rules"
    fi
done
echo "check-includes names the ${#broken[@]} broken files and none of the ${#clean[@]} clean ones"
