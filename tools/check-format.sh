#!/usr/bin/env bash
# Fails when a C++ file of the tree is not formatted as the committed .clang-format says.
# Run `./tools/check-format.sh --fix` to format the files in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.cc' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "check-format: the files above are not formatted; ./tools/check-format.sh --fix formats them" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format"
