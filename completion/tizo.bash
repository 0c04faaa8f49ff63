# bash completion for tizo: subcommands, their options, the values of
# --game and --format, and file names where a file is wanted.

_tizo_options() {
  case $1 in
    init) echo "--help" ;;
    import) echo "--game --numbers --columns --date --bonus --label --reverse --append --strict --dry-run --help" ;;
    add) echo "--game --date --label --bonus --help" ;;
    export) echo "--game --format --output --last --since --until --help" ;;
    list) echo "--game --last --since --until --format --help" ;;
    stats)
      case $2 in
        frequency) echo "--game --last --since --until --pool --format --output --sort --bonus --over-time --help" ;;
        pairs) echo "--game --last --since --until --pool --format --output --top --help" ;;
        combination) echo "--game --last --since --until --pool --format --output --tickets --show-draws --help" ;;
        *) echo "--game --last --since --until --pool --format --output --help" ;;
      esac
      ;;
    report) echo "--game --last --since --until --pool --tickets --output --help" ;;
    remove) echo "--game --last --dry-run --help" ;;
    check) echo "--repair --help" ;;
    wheel) echo "--game --guarantee --key --with --format --help" ;;
    tickets)
      case $2 in
        add) echo "--game --date --draw --draws --stake --currency --file --help" ;;
        list) echo "--game --format --help" ;;
        prize) echo "--game --date --draw --class --amount --currency --file --help" ;;
        won) echo "--game --last --since --until --format --help" ;;
        ledger) echo "--format --help" ;;
        export) echo "--output --help" ;;
        *) echo "--help" ;;
      esac
      ;;
    games)
      case $2 in
        add) echo "--pool --bonus --prize --title --first-draw --help" ;;
        remove) echo "--with-draws --help" ;;
        *) echo "--format --help" ;;
      esac
      ;;
    *) echo "--data --help --version" ;;
  esac
}

_tizo_formats() {
  case $1 in
    export) echo "csv json" ;;
    wheel) echo "text csv json" ;;
    games) echo "table csv json" ;;
    tickets | list) echo "table csv json" ;;
    *) echo "table csv json svg" ;;
  esac
}

# The names of the user's own games in the store the program would take:
# --data's, else the current directory when it holds Tizo's files, else
# the user's data directory. Read from games.txt, running nothing.
_tizo_user_games() {
  local dir=$1
  if [[ -z $dir ]]; then
    if [[ -e tizo.ini || -e max6.col || -e max7.col ]]; then
      dir=.
    elif [[ ${XDG_DATA_HOME:-} == /* ]]; then
      dir=$XDG_DATA_HOME/tizo
    else
      dir=$HOME/.local/share/tizo
    fi
  fi
  [[ -f $dir/games.txt && ! -L $dir/games.txt ]] || return
  sed -n '2,$ { /^#/d; /^$/d; s/\t.*//p; }' "$dir/games.txt" 2>/dev/null
}

_tizo() {
  local cur prev command="" statistic="" data="" i word
  COMPREPLY=()
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  # --game=6/45 arrives as "--game" "=" "6/45".
  if [[ $cur == = ]]; then
    cur=""
  elif [[ $prev == = ]] && ((COMP_CWORD >= 2)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  # The subcommand (and the statistic, or the tickets' command) typed so
  # far, past --data DIR.
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    # --bonus takes a column on import and add, and nothing on stats and games.
    [[ $word == --bonus && ($command == stats || $command == games) ]] && continue
    case $word in
      --data | --game | --columns | --numbers | --date | --bonus | --label | --since | --until | --format | --output | --pool | \
        --last | --sort | --top | --tickets | --guarantee | --key | --over-time | --draw | --draws | --stake | \
        --currency | --file | --class | --amount | --prize | --title | --first-draw)
        [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))
        ((i++))
        [[ $word == --data ]] && data=${COMP_WORDS[i]}
        ;;
      -* | =) ;;
      *)
        if [[ -z $command ]]; then
          command=$word
        elif [[ ($command == stats || $command == tickets || $command == games) && -z $statistic ]]; then
          statistic=$word
        fi
        ;;
    esac
  done

  [[ $prev == --bonus && ($command == stats || $command == games) ]] && prev=""
  case $prev in
    --data)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return
      ;;
    --output | --tickets | --file)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return
      ;;
    --game)
      mapfile -t COMPREPLY < <(compgen -W "6/45 7/39 7/35 rs7/39 si6/44 at6/45 6aus49 eurojackpot euromillions
        $(_tizo_user_games "$data")" -- "$cur")
      return
      ;;
    --format)
      mapfile -t COMPREPLY < <(compgen -W "$(_tizo_formats "$command")" -- "$cur")
      return
      ;;
    --sort)
      mapfile -t COMPREPLY < <(compgen -W "number count since" -- "$cur")
      return
      ;;
    --columns | --numbers | --date | --bonus | --label | --since | --until | --last | --top | --guarantee | --key | \
      --over-time | --pool | --draw | --draws | --stake | --currency | --class | --amount | --prize | --title | \
      --first-draw)
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_tizo_options "$command" "$statistic")" -- "$cur")
    return
  fi

  case $command in
    "")
      mapfile -t COMPREPLY < <(compgen -W "init import add export list stats report remove check tickets wheel games" -- "$cur")
      ;;
    import)
      # The history file, or - for standard input.
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      ;;
    tickets)
      if [[ -z $statistic ]]; then
        mapfile -t COMPREPLY < <(compgen -W "add list remove prize won ledger export import" -- "$cur")
      elif [[ $statistic == import ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      fi
      ;;
    games)
      [[ -z $statistic ]] && mapfile -t COMPREPLY < <(compgen -W "add remove" -- "$cur")
      ;;
    stats)
      if [[ -z $statistic ]]; then
        mapfile -t COMPREPLY < <(compgen -W "span gaps frequency pairs sums odd-even low-high decades consecutive repeats combination" -- "$cur")
      fi
      ;;
  esac
}

complete -F _tizo tizo
