#!/usr/bin/env bash
# The README and the pages of docs/ hold together: every link of theirs to a
# file of the tree leads to a file that is there, every link to a heading
# (#name, or page.md#name) to a heading of that page (named as GitHub names
# it: lower case, spaces as -, other punctuation dropped), and the README
# links every page of docs/. Links to the web are not followed; code blocks
# and code spans are not read.
#
# Usage: docs_links_test.sh SOURCE_DIR
# Prints FILE:LINE: ... for each fault and ends with 1 when there is one.
set -u
root=${1:?usage: docs_links_test.sh SOURCE_DIR}
cd "$root" || exit 2
[[ -f README.md ]] || { echo "docs_links_test: no README.md in $root" >&2; exit 2; }

# The link targets of a Markdown file, as LINE<TAB>TARGET, outside code.
links() {
  awk '
    /^[ \t]*```/ { fenced = !fenced; next }
    fenced { next }
    {
      line = $0
      gsub(/`[^`]*`/, "", line)
      while (match(line, /\]\([^)]*\)/)) {
        print FNR "\t" substr(line, RSTART + 2, RLENGTH - 3)
        line = substr(line, RSTART + RLENGTH)
      }
    }' "$1"
}

# The names of a Markdown file's headings, one a line.
anchors() {
  awk '
    /^[ \t]*```/ { fenced = !fenced; next }
    fenced { next }
    /^#+ / {
      name = tolower($0)
      sub(/^#+ +/, "", name)
      gsub(/[^a-z0-9 _-]/, "", name)
      gsub(/ /, "-", name)
      print name
    }' "$1"
}

faults=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}

pages=(docs/*.md)
[[ -e ${pages[0]} ]] || pages=()
for file in README.md "${pages[@]}"; do
  dir=$(dirname "$file")
  while IFS=$'\t' read -r line target; do
    target=${target%% *}  # a title after the target
    case $target in
      http://* | https://* | mailto:*) continue ;;
    esac
    path=${target%%#*}
    anchor=
    [[ $target == *#* ]] && anchor=${target#*#}
    if [[ -z $path ]]; then
      linked=$file
    else
      linked=$dir/$path
      linked=${linked#./}
      if [[ ! -e $linked ]]; then
        fault "$file:$line: $target: there is no $linked"
        continue
      fi
    fi
    if [[ -n $anchor && $linked == *.md ]]; then
      if ! anchors "$linked" | grep -qxF -- "$anchor"; then
        fault "$file:$line: $target: $linked has no heading #$anchor"
      fi
    fi
  done < <(links "$file")
done

for page in "${pages[@]}"; do
  if ! links README.md | cut -f2 | sed 's/#.*//' | grep -qxF -- "$page"; then
    fault "README.md: $page is not linked"
  fi
done

if ((faults > 0)); then
  echo "$faults fault(s) in the links of README.md and docs/"
  exit 1
fi
exit 0
