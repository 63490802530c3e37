#!/usr/bin/env bash
# Every command and option that zephlin --help lists is in the manual page
# and in the bash completion the package installs, so neither falls behind
# the tool. Usage: cli_documented.sh ZEPHLIN MANUAL_PAGE COMPLETION
set -u
zephlin=$1
manual=$2
completion=$3
failures=0

help=$("$zephlin" --help)
commands=$(grep -E -o '^  [a-z][a-z0-9-]+' <<<"$help" | tr -d ' ' | sort -u)
options=$(grep -E -o -- '--[a-z][a-z-]+' <<<"$help" | sort -u)
[ -n "$commands" ] && [ -n "$options" ] || { echo "FAIL: no commands or options in --help"; exit 1; }

for command in $commands; do
    grep -q -w -- "$command" "$completion" || { echo "FAIL: completion lacks $command"; failures=$((failures + 1)); }
    grep -q -w -- "$command" "$manual" || { echo "FAIL: manual page lacks $command"; failures=$((failures + 1)); }
done
for option in $options; do
    grep -q -- "$option" "$completion" || { echo "FAIL: completion lacks $option"; failures=$((failures + 1)); }
    # The manual page writes each leading hyphen as \-.
    grep -q -F -- "\\-\\-${option#--}" "$manual" || { echo "FAIL: manual page lacks $option"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] || exit 1
echo "$(wc -w <<<"$commands") commands and $(wc -w <<<"$options") options documented"
