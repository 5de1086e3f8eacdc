# bash completion for brenok and brenok-report (installed under both names)
#
# Both complete the source files whose names end in a registered ending, and
# folders. brenok takes the endings of its settings file (else the defaults
# C, CPP and JAVA); brenok-report the ones given with --c-ext and --java-ext
# on the line, else the defaults. brenok-report also completes its options
# and their values.

# Adds to COMPREPLY the files and folders that start with CUR and end, upper-
# cased, in one of the comma-separated ENDINGS.
_brenok_sources() {
  local cur=$1 endings=$2 file ext upper
  local IFS=$'\n'
  for file in $(compgen -f -- "$cur"); do
    if [[ -d $file ]]; then
      COMPREPLY+=("$file")
      continue
    fi
    upper=${file^^}
    local IFS=,
    for ext in $endings; do
      ext=${ext// /}
      if [[ -n $ext && $upper == *"${ext^^}" ]]; then
        COMPREPLY+=("$file")
        break
      fi
    done
    IFS=$'\n'
  done
}

# The endings of the settings file's [Extension] section, as "C,JAVA".
_brenok_endings() {
  local ini=${XDG_CONFIG_HOME:-$HOME/.config}/brenok/BRENOKIE.ini
  local c=C,CPP java=JAVA section= line key value
  if [[ -r $ini && -f $ini ]]; then
    while IFS= read -r line || [[ -n $line ]]; do
      line=${line%$'\r'}
      if [[ $line =~ ^[[:space:]]*\[(.*)\] ]]; then
        section=${BASH_REMATCH[1],,}
        continue
      fi
      [[ $section == extension && $line == *=* ]] || continue
      key=${line%%=*} value=${line#*=}
      key=${key// /} key=${key,,}
      case $key in
        c) c=$value ;;
        java) java=$value ;;
      esac
    done < "$ini"
  fi
  printf '%s,%s' "$c" "$java"
}

_brenok() {
  local cur prev words cword
  _init_completion || return
  if [[ $cword -eq 1 && $cur == --* ]]; then
    COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
    return
  fi
  compopt -o filenames 2>/dev/null
  _brenok_sources "$cur" "$(_brenok_endings)"
} &&
  complete -F _brenok brenok

_brenok_report() {
  local cur prev words cword
  _init_completion -n = || return

  case $prev in
    -t | --target)
      COMPREPLY=($(compgen -W 'text clip www wwwx' -- "$cur"))
      return ;;
    --encoding)
      COMPREPLY=($(compgen -W 'auto UTF-8 CP932 EUC-JP ISO-8859-1 CP1252' -- "$cur"))
      return ;;
    --lang)
      COMPREPLY=($(compgen -W 'c java' -- "$cur"))
      return ;;
    --analysis)
      COMPREPLY=($(compgen -W 'precise classic' -- "$cur"))
      return ;;
    --line-ends)
      COMPREPLY=($(compgen -W 'crlf lf' -- "$cur"))
      return ;;
    -o | --output)
      _filedir -d
      return ;;
    --tab)
      COMPREPLY=($(compgen -W '0 1 2 3 4 8' -- "$cur"))
      return ;;
    -j | --jobs)
      COMPREPLY=($(compgen -W "1 2 4 8 $(nproc 2>/dev/null)" -- "$cur"))
      return ;;
    --ifdef | --name | --c-ext | --java-ext)
      return ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '--target --frame --comment --sort --ifdef --tab
      --encoding --c-ext --java-ext --output --jobs --take-over --no-xref --lang --name --line-ends
      --analysis
      --help --version -t -o -j -h -V' -- "$cur"))
    return
  fi

  local c_ext=C,CPP java_ext=JAVA i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      --c-ext) c_ext=${words[i + 1]} ;;
      --java-ext) java_ext=${words[i + 1]} ;;
    esac
  done
  compopt -o filenames 2>/dev/null
  _brenok_sources "$cur" "$c_ext,$java_ext"
} &&
  complete -F _brenok_report brenok-report
