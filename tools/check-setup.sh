#!/usr/bin/env bash
# Checks that tools/install-deps.sh leaves a fresh Debian 12 with every program the set-up
# scripts call. A machine that had a program from elsewhere (NodeSource's nodejs carries
# npm, Debian's does not) would never show the gap, so the install runs here on a machine
# made up for it: only the base system's programs on its PATH, and an apt-get that brings,
# for each package it installs, the programs that package has on Debian 12 (the table
# below). Then every command word of the scripts must be on that PATH.
#   tools/check-setup.sh [install-deps.sh [scripts...]]
# Exit 0 when nothing is missing; 1 with one line per missing program.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${1:-$root/tools/install-deps.sh}
shift $(($# > 0 ? 1 : 0))
scripts=("$@")
[ ${#scripts[@]} -gt 0 ] || scripts=("$deps" "$root/tools/run.sh" "$root/tools/test.sh" "$root/tools/format.sh"
                                     "$root/tools/docs-screenshot.sh" "$root/.ci/run")

# What a fresh Debian 12 has (its essential and required packages).
BASE=(bash sh cat cp mv rm mkdir rmdir mktemp dirname basename ls ln chmod touch head tail tr cut sort
      uniq wc tee sed grep egrep awk find xargs env id date sleep printf echo test true false readlink
      realpath dpkg dpkg-query apt-get apt-cache uname nproc stat cmp diff tar gzip locale which
      timeout nice kill seq expr)
# The programs each package of the list brings on Debian 12 (the ones anything here calls).
declare -A PROVIDES=(
  [cmake]="cmake ctest cpack" [ninja-build]="ninja" [g++]="g++ c++" [clang]="clang clang++"
  [lld]="ld.lld" [ccache]="ccache" [pkg-config]="pkg-config" [clang-format-14]="clang-format-14"
  [python3]="python3" [php-cli]="php" [tidy]="tidy" [nodejs]="node" [npm]="npm"
  [openjdk-17-jre-headless]="java" [xvfb]="Xvfb xvfb-run" [locales]="locale-gen localedef"
  [fontconfig]="fc-list fc-match fc-cache" [git]="git" [shared-mime-info]="update-mime-database"
  [xdg-utils]="xdg-open"
)

box=$(mktemp -d)
trap 'rm -rf "$box"' EXIT
mkdir -p "$box/bin" "$box/npm-root"
: > "$box/installed"
for p in "${BASE[@]}"; do
  real=$(type -P "$p") && ln -s "$real" "$box/bin/$p"
done
# The package tools answer from the made-up machine: dpkg-query knows what apt-get put on
# it, apt-get puts a package's programs on the PATH as stubs that only log their call.
rm -f "$box/bin/dpkg-query" "$box/bin/apt-get"
cat > "$box/bin/dpkg-query" <<EOF
#!/bin/bash
pkg=\${!#}
grep -qxF -- "\$pkg" "$box/installed" && { echo "install ok installed"; exit 0; }
exit 1
EOF
{
  echo '#!/bin/bash'
  declare -p PROVIDES
  echo "box='$box'"
  cat <<'EOF'
[ "$1" = install ] || exit 0
shift
for pkg in "$@"; do
  case $pkg in -*) continue ;; esac
  echo "$pkg" >> "$box/installed"
  for prog in ${PROVIDES[$pkg]:-}; do
    [ -e "$box/bin/$prog" ] && continue
    if [ "$prog" = npm ]; then
      # npm answers with a folder of the box
      cat > "$box/bin/npm" <<STUB
#!/bin/bash
[ "\$1 \$2" = "root -g" ] && { echo "$box/npm-root"; exit 0; }
echo "npm \$*" >> "$box/calls"
STUB
    else
      printf '#!/bin/bash\necho "%s $*" >> "%s"\n' "$prog" "$box/calls" > "$box/bin/$prog"
    fi
    chmod +x "$box/bin/$prog"
  done
done
EOF
} > "$box/bin/apt-get"
# The German locale counts as there: making it would write to /etc.
rm -f "$box/bin/locale"
printf '#!/bin/bash\nprintf "C\\nC.utf8\\nPOSIX\\nde_DE.utf8\\n"\n' > "$box/bin/locale"
chmod +x "$box/bin/dpkg-query" "$box/bin/apt-get" "$box/bin/locale"

failed=0
out=$(env -i HOME="$box" PATH="$box/bin" bash "$deps" 2>&1)
rc=$?
if [ $rc -ne 0 ]; then
  echo "check-setup: $deps stopped (exit $rc) on a fresh Debian 12:"
  printf '%s\n' "$out" | tail -n 5 | sed 's/^/  /'
  failed=1
fi

# Every command word of the scripts, against the PATH the install left.
missing=$(python3 - "$box/bin" "$root" "${scripts[@]}" <<'PY'
import os, re, sys
bindir, root, scripts = sys.argv[1], sys.argv[2], sys.argv[3:]
builtins = set("""alias bg break builtin cd command continue declare echo eval exec exit export false
fg getopts hash help jobs kill let local mapfile printf pwd read readarray readonly return set shift
source test trap true type typeset ulimit umask unset wait . : [ [[ ]] if then else elif fi for while
until do done case esac in function select time { } ! coproc""".split())
bad = []
for path in scripts:
    if not os.path.exists(path):
        continue
    text = open(path, encoding="utf-8", errors="replace").read()
    # here-documents are data (a python program, a file's text), not commands
    text = re.sub(r"(<<-?\s*'?(\w+)'?[^\n]*)(\n.*?\n\s*\2\n)", lambda m: m.group(1) + "\n" * m.group(3).count("\n"),
                  text, flags=re.S)
    text = re.sub(r"\$\(\([^()]*(\([^()]*\)[^()]*)*\)\)", "0", text)     # arithmetic
    text = re.sub(r"^\s*[A-Za-z_]\w*\+?=\([^)]*\)", lambda m: "\n" * m.group(0).count("\n"), text,
                  flags=re.M)  # arrays
    # double-quoted text is no command, but a command substitution inside it is
    text = re.sub(r'"((?:[^"\\]|\\.)*)"',
                  lambda m: ";".join(["\"\""] + ["$(" + c + ")" for c in re.findall(r"\$\(([^()]*)\)", m.group(1))])
                  + "\n" * m.group(1).count("\n"),
                  text)
    functions = set(re.findall(r"^\s*(?:function\s+)?([A-Za-z_][\w-]*)\s*\(\)", text, flags=re.M))
    for lineno, line in enumerate(text.split("\n"), 1):
        line = re.sub(r"(^|\s)#.*$", "", line)          # comments
        line = re.sub(r"'[^']*'", "''", line)            # quoted text is no command
        for piece in re.split(r"\|\||&&|[;|&(`]|\$\(|\bthen\b|\bdo\b|\belse\b|\bexec\b|\btime\b|!\s", line):
            words = piece.split()
            while words and re.match(r"^[A-Za-z_]\w*(\[[^]]*\])?\+?=", words[0]):
                words.pop(0)                           # assignments before a command
            if not words:
                continue
            word = words[0].strip('"')
            if word in ("command", "type") and len(words) > 2 and words[1] in ("-v", "-P"):
                word = words[2].strip('"')             # command -v X asks for X
            if (not word or word in builtins or word in functions or "/" in word or "$" in word
                    or not re.match(r"^[A-Za-z][\w.+-]*$", word)):
                continue
            if not os.path.exists(os.path.join(bindir, word)):
                bad.append(f"{word}: called by {os.path.relpath(path, root)} line {lineno}")
print("\n".join(sorted(set(bad))))
PY
)
if [ -n "$missing" ]; then
  echo "check-setup: on a fresh Debian 12 these programs are missing after tools/install-deps.sh"
  echo "(add the package that has them to its list; a package new to the list also goes into"
  echo "this script's table of what each package brings):"
  printf '%s\n' "$missing" | sed 's/^/  /'
  failed=1
fi
[ $failed -eq 0 ] && echo "check-setup: tools/install-deps.sh installs every program the set-up scripts call"
exit $failed
