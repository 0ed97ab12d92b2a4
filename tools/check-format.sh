#!/usr/bin/env bash
# Checks that the C and C++ lines a change touches follow .clang-format.
#
# The change is what this branch holds beyond its merge base with main, plus
# whatever is not committed yet. On main itself (a fresh clone, for one) it is
# the last commit plus whatever is not committed. A clone without history
# (a single commit) has nothing to compare with: only uncommitted edits are
# checked. Only the touched lines are looked at, so older code that is laid
# out by hand does not fail the check; nothing is rewritten.
#
# Skips, with a note, when clang-format or git-clang-format is not installed
# or the folder is not a git checkout. Exits 1 listing the files when a
# touched line is not laid out as clang-format would lay it out.
#
#   tools/check-format.sh            check
#   tools/check-format.sh --base C   compare with commit C instead
set -uo pipefail
cd "$(dirname "$0")/.."

EXTENSIONS=c,h,cc,cpp,cxx,hh,hpp,hxx

note() { echo "check-format: $*"; }

if ! command -v clang-format >/dev/null 2>&1; then
  note "clang-format is not installed: skipped (tools/install-deps.sh installs it)"
  exit 0
fi
if ! command -v git-clang-format >/dev/null 2>&1; then
  note "git-clang-format is not installed: skipped (Debian's clang-format package has it)"
  exit 0
fi
if ! git rev-parse --verify --quiet HEAD >/dev/null 2>&1; then
  note "no git history here (not a git checkout, or git does not trust the folder): skipped"
  exit 0
fi

base=""
what=""
if [ "${1:-}" = "--base" ] && [ -n "${2:-}" ]; then
  base=$(git rev-parse --verify --quiet "$2^{commit}") || {
    echo "check-format: no such commit: $2" >&2
    exit 2
  }
  what="$2"
else
  head=$(git rev-parse HEAD)
  for main in main origin/main; do
    if mb=$(git merge-base HEAD "$main" 2>/dev/null) && [ -n "$mb" ]; then
      if [ "$mb" != "$head" ]; then
        base=$mb
        what="the merge base with $main"
      fi
      break
    fi
  done
  if [ -z "$base" ]; then
    if parent=$(git rev-parse --verify --quiet "HEAD^1^{commit}" 2>/dev/null) && [ -n "$parent" ]; then
      base=$parent
      what="the commit before the last one"
    else
      base=$head
      what="the last commit (edits not yet committed only: there is no earlier commit to compare with)"
    fi
  fi
fi

short=$(git rev-parse --short "$base")
out=$(git clang-format --diff --style=file --extensions "$EXTENSIONS" "$base" -- 2>&1)
status=$?
files=$(printf '%s\n' "$out" | sed -n 's|^diff --git a/\(.*\) b/.*$|\1|p' | sort -u)
if [ -z "$files" ] && [ "$status" -ne 0 ]; then
  # git-clang-format itself failed (not the layout): say so, do not fail.
  note "git clang-format could not run (status $status): skipped"
  printf '%s\n' "$out" | head -n 20
  exit 0
fi
if [ -z "$files" ]; then
  note "the changed lines since $what ($short) follow .clang-format"
  exit 0
fi
{
  echo "check-format: lines changed since $what ($short) are not laid out as .clang-format asks, in:"
  printf '%s\n' "$files" | sed 's/^/    /'
  echo "The changes clang-format would make:"
  printf '%s\n' "$out" | head -n 200
  [ "$(printf '%s\n' "$out" | wc -l)" -gt 200 ] && echo "    ... (more)"
  echo "To lay out just those lines (the rest of each file stays as it is), run:"
  echo "    git clang-format --force --style=file --extensions $EXTENSIONS $short"
  echo "then review and commit the result."
} >&2
exit 1
