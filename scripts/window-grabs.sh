#!/usr/bin/env bash
# Photographs every window the window walker opens (tests/windows/test_widget_fit.cpp: each window
# and state, offscreen, at device pixel ratios 1 and 2) and compares two sets of photographs pixel
# by pixel, so that a change meant to leave the screen alone can be shown to. The settings of every
# control of the form-built windows (tests/windows/test_window_controls.cpp: places, fonts,
# colours, texts, hidden ones too, and the focus chain) are written beside them and compared too.
#
#   scripts/window-grabs.sh grab DIR [preset]   photograph this tree's build into DIR
#   scripts/window-grabs.sh compare OLD NEW     count the differing pixels of each picture
#   scripts/window-grabs.sh REV [preset]        build REV in a temporary worktree, photograph it and
#                                               this tree's build, compare (e.g. REV = main)
#
# compare fails when a picture differs in any pixel, a control listing in any line, or either is
# missing on one side.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

grab() {  # grab DIR TREE PRESET
  local dir="$1" tree="$2" preset="$3"
  local walker="$tree/build/$preset/tests/test_windows"
  [[ -x "$walker" ]] || { echo "window-grabs.sh: $walker is not built" >&2; exit 2; }
  rm -rf "$dir" && mkdir -p "$dir"
  QT_QPA_PLATFORM=offscreen VELMORA_WINDOW_SHOTS="$(realpath "$dir")" "$walker" \
    --gtest_filter='Windows/WidgetFit.*:FourForms/WindowControls.*' >"$dir/walker.log" 2>&1 ||
    { echo "window-grabs.sh: the walker failed in $tree (see $dir/walker.log)" >&2; exit 1; }
  echo "$(ls "$dir"/*.png | wc -l) pictures and $(ls "$dir"/*.controls.txt | wc -l) control listings in $dir"
}

compare_dirs() {  # compare_dirs OLD NEW
  local old="$1" new="$2" total=0 differing=0 name pixels
  for f in "$old"/*.png "$new"/*.png "$old"/*.controls.txt "$new"/*.controls.txt; do
    name="$(basename "$f")"
    [[ -f "$old/$name" && -f "$new/$name" ]] || { echo "only on one side: $name"; differing=$((differing + 1)); }
  done
  for f in "$old"/*.png; do
    name="$(basename "$f")"
    [[ -f "$new/$name" ]] || continue
    total=$((total + 1))
    # AE: the number of pixels that differ at all (no fuzz).
    pixels="$(compare -metric AE "$f" "$new/$name" null: 2>&1 || true)"
    if [[ "$pixels" != "0" ]]; then
      echo "differs: $name ($pixels pixels)"
      differing=$((differing + 1))
    fi
  done
  local listings=0
  for f in "$old"/*.controls.txt; do
    name="$(basename "$f")"
    [[ -f "$new/$name" ]] || continue
    listings=$((listings + 1))
    if ! diff -u "$f" "$new/$name" >/dev/null; then
      echo "differs: $name"
      { diff -u "$f" "$new/$name" || true; } | sed -n '3,40p'
      differing=$((differing + 1))
    fi
  done
  echo "$total pictures and $listings control listings compared, $differing differing"
  ((differing == 0))
}

case "${1:-}" in
  grab) grab "${2:?directory}" "$root" "${3:-default}" ;;
  compare) compare_dirs "${2:?old directory}" "${3:?new directory}" ;;
  "" | -h | --help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  *)
    rev="$1" preset="${2:-default}"
    work="$(mktemp -d)"
    trap 'git -C "$root" worktree remove --force "$work/tree" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
    git -C "$root" worktree add --detach "$work/tree" "$rev" >/dev/null
    (
      cd "$work/tree"
      export CCACHE_BASEDIR="$work/tree"
      cmake --preset "$preset" -DVELMORA_BUILD_TESTS=ON >/dev/null
      cmake --build --preset "$preset" -j 4 --target test_windows >/dev/null
    )
    grab "$root/build/grabs/before" "$work/tree" "$preset"
    grab "$root/build/grabs/after" "$root" "$preset"
    compare_dirs "$root/build/grabs/before" "$root/build/grabs/after"
    ;;
esac
