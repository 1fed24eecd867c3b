#!/usr/bin/env bash
# Drives the bash completion of tallix-cli as bash does: COMP_WORDS and COMP_CWORD as bash splits
# the line, then the function `complete -p tallix-cli` names; and checks that every finished unit
# pair it offers is an argument tallix-cli accepts.
#
#   check_completion.sh COMPLETION_FILE BIN_DIR   (BIN_DIR holds the tallix-cli to complete for)
set -uo pipefail
completion=$1
bin=$(cd "$2" && pwd)
failures=0

# Prints the replies for the words given, the last one being completed, one per line.
replies() {
  PATH="$bin:$PATH" bash --norc --noprofile -c '
    source "$1" || exit 1
    shift
    registered=$(complete -p tallix-cli) || exit 1
    function=${registered#*-F }
    function=${function%% *}
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    "$function" tallix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf "%s\n" "${COMPREPLY[@]}"
  ' complete "$completion" "$@"
}

# check "expected replies, one per line" word...
check() {
  local want=$1 got
  shift
  got=$(replies "$@" | sort)
  want=$(sort <<<"$want")
  if [ "$got" != "$want" ]; then
    echo "FAIL: completing [$*] gave:" >&2
    printf '  [%s]\n' "$got" >&2
    echo "  wanted:" >&2
    printf '  [%s]\n' "$want" >&2
    failures=$((failures + 1))
  fi
}

check '--convert' tallix-cli --con
check '--version' tallix-cli -x --vers
check '' tallix-cli -- --con
check '' tallix-cli -- -c fe
check 'fraction ' tallix-cli -f fr
check 'fixed:' tallix-cli --format fi
# A unit name with blanks and parentheses, typed with backslashes or inside an opened quote.
check 'miles\ \(naut\),' tallix-cli -c 'miles\ (n'
check 'miles (naut),' tallix-cli -c "'miles (n"
check 'Fahrenheit,' tallix-cli --convert = fahr
check 'Celsius,' tallix-cli -c '\\cel'
# TO is offered among the units of FROM's kind only; "pounds" begins "pounds force" too.
check $'celsius,Celsius\ncelsius,kelvins\ncelsius,Fahrenheit' tallix-cli -c celsius,
check 'pounds,newtons ' tallix-cli -c pounds,new
check 'torrs\ \(0\\C\),pascals ' tallix-cli -c 'torrs\ \(0\\C\),pa'
check 'feet,miles\ \(naut\) ' tallix-cli -c 'feet,miles\ \('

# What the shell makes of each finished reply must be a pair tallix-cli takes.
for words in 'torrs\ \(0\\C\),pa' 'feet,miles\ \(' 'pounds,new'; do
  reply=$(replies tallix-cli -c "$words")
  eval "set -- $reply"
  if [ $# -ne 1 ] || ! "$bin/tallix-cli" -c "$1" 1 >/dev/null; then
    echo "FAIL: tallix-cli does not take the completed pair [$reply]" >&2
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ]
