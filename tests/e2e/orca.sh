#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# A blind player's game, checked by what the Orca screen reader says: the game
# runs on a private X server with a window manager, a session bus with the
# accessibility bus, and Orca, whose speech goes to a text file through
# speech-dispatcher's generic module instead of a voice. The game is played
# by keyboard alone, and each step is checked by the words Orca spoke: the
# start with the greeting, the option groups and the wallet they tell, the
# race while it runs (the start heard before the places show; Orca's "where
# am I" answered at once; a review key that does not reach the game), the
# result sentence within half a second of the places showing, with its
# numbers and its signs in words, "where am I" on "Марш" telling it again, the
# whole standing told on the lanes' group without changing the chosen deer,
# the chosen deer's option telling its place, arrows that choose, a review key
# pressed while Orca answers late reaching nothing, the wallet in Orca's flat
# review, a refusal, the screen changes. A question over the accessibility
# bus while the deer run must be answered at once. Where Qt has announcements
# (6.8) Orca says the game's sentences without the word "notification".
# Usage: tests/e2e/orca.sh PATH/TO/Veltarin [--keep]   (--keep leaves the
# speech and Orca's debug log in the scratch folder, which it prints)
# Prints one line per check and exits non-zero if any check failed.
# Needs Debian's orca, speech-dispatcher, xvfb, openbox, xdotool, dbus,
# at-spi2-core and python3-pyatspi.
set -u

keep=${2:-}
source "$(dirname "${BASH_SOURCE[0]}")/begin.sh" "${1:-}" orca Xvfb openbox xdotool xprop timeout dbus-daemon dbus-send orca speech-dispatcher \
    /usr/libexec/at-spi-bus-launcher /usr/lib/speech-dispatcher-modules/sd_generic pyatspi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Orca runs once per user: a second one ends at once, and this test would
# only wait for its speech.
if others=$(pgrep -u "$(id -u)" -x orca); then
    echo "FAIL: Orca is already running for this user (pid $(echo $others)), and only one can run at a time: end it and run the test again"
    exit 1
fi

# Orca and speech-dispatcher keep their settings and sockets in a home of
# their own, so nothing of the machine's set-up (or of a player's) counts.
home=$work/home
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
    XDG_RUNTIME_DIR=$work/runtime LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME/orca" "$XDG_CACHE_HOME" "$work/speechd"
mkdir -m 700 "$XDG_RUNTIME_DIR"
speech=$work/speech.txt
: >"$speech"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
LogLevel 2
LogDir "$work/speechd"
Timeout 10
AddModule "textfile" "sd_generic" "textfile.conf"
DefaultModule textfile
LanguageDefaultModule "ru" "textfile"
LanguageDefaultModule "en" "textfile"
AudioOutputMethod "alsa"
AudioALSADevice "null"
# Debian's own settings read symbols aloud as words ("двоеточие"), by
# Orca's punctuation level: the game is heard as a player hears it there.
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
CONF
# The module writes what it is given as UTF-8 for each language it knows and
# as Latin-1 for any other, every Cyrillic letter a "?". Orca 48 asks for the
# language of the locale, here C.UTF-8's "c" (Orca 43 asked for "ru" or "en");
# a real speech module is given UTF-8 whatever the language.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/textfile.conf" <<CONF
Debug 0
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $speech"
GenericPunctNone " "
GenericPunctSome " "
GenericPunctMost " "
GenericPunctAll " "
GenericLanguage "ru" "ru" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "c" "c" "utf-8"
AddVoice "ru" "MALE1" "ru"
AddVoice "en" "MALE1" "en"
DefaultVoice "ru"
CONF

# speech-dispatcher leaves Orca and runs on its own: it is ended by the pid it
# wrote, with the modules it started, before the rest goes.
end_speech_dispatcher() {
    local pid
    pid=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null) || return 0
    [ -n "$pid" ] || return 0
    pkill -TERM -P "$pid" 2>/dev/null
    kill "$pid" 2>/dev/null
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
}
finish() {
    end_speech_dispatcher
    if [ -n "$keep" ]; then
        cp -r "$work" "$work.kept" 2>/dev/null && echo "kept: $work.kept"
    fi
    cleanup
}
trap finish EXIT

start_x || { echo "FAIL: could not start Xvfb"; exit 1; }
start_openbox || { echo "FAIL: openbox did not start on $DISPLAY"; exit 1; }
start_accessibility_bus || { echo "FAIL: the accessibility bus did not start"; exit 1; }

# --- Hearing Orca ---------------------------------------------------------------

heard=0      # how much of the speech has been looked at
said=""      # what Orca said since the last mark
# Each line Orca says, with the time it was said, for the checks of what was
# said when: "SECONDS.MICROSECONDS line".
stamped=$work/stamped.txt
: >"$stamped"
tail --pid=$$ -n +1 -F "$speech" 2>/dev/null | while IFS= read -r line; do
    printf '%s %s\n' "$EPOCHREALTIME" "$line"
done >>"$stamped" &
now() { echo "$EPOCHREALTIME"; }
# heard_at SINCE REGEX: the time of the first line said at or after SINCE
# that matches; nothing if there is none (yet).
heard_at() {
    awk -v since="$1" -v re="$2" '$1 >= since { line = $0; sub(/^[^ ]+ /, "", line); if (line ~ re) { print $1; exit } }' \
        "$stamped"
}
heard_since() { [ -n "$(heard_at "$1" "$2")" ]; }
# before A B: time A came before time B.
before() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
within() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { exit !(b - a <= s) }'; } # within A B SECONDS
mark() { heard=$(wc -c <"$speech"); said=""; }
since_mark() { said=$(tail -c +$((heard + 1)) "$speech" | tr '\n' ' ' | tr -s ' '); }
# hear SECONDS REGEX: waits until Orca has said something that matches since
# the last mark.
said_matches() { since_mark; grep -Eq -- "$1" <<<"$said"; }
hear() { wait_for "$1" said_matches "$2"; }
# After a key, Orca is done once it has said nothing new for a moment.
quiet() {
    local before after
    for _ in $(seq 40); do
        before=$(wc -c <"$speech")
        sleep 0.4
        after=$(wc -c <"$speech")
        [ "$before" = "$after" ] && return 0
    done
    return 0
}
key() { X xdotool key --delay 120 "$@"; }
# step KEYS... and check DESCRIPTION REGEX [SECONDS]: presses the keys, waits
# for Orca to say the expected words, and reports what it said.
step_hears() {
    local what=$1 regex=$2 seconds=${3:-15}
    shift 3
    mark
    key "$@"
    if hear "$seconds" "$regex"; then
        pass "$what: \"$said\""
    else
        quiet
        since_mark
        fail "$what: Orca said \"$said\""
    fi
}

# Orca's debug log has each line it shows on a braille display ("BRAILLE
# LINE:"), with or without a display.
debug_log=$work/orca-debug.out
orca --debug-file "$debug_log" >"$work/orca.out" 2>&1 &
started+=("$!")
orca_pid=$!
# Orca greets with its own words once it runs and speaks.
orca_spoke() {
    [ -s "$speech" ] && return 0
    kill -0 "$orca_pid" 2>/dev/null || return 2
    return 1
}
if ! wait_for 60 orca_spoke; then
    if kill -0 "$orca_pid" 2>/dev/null; then
        fail "Orca did not speak within 60 s: $(head -n 1 "$work/orca.out")"
    else
        fail "Orca ended at once: $(head -n 1 "$work/orca.out")"
    fi
    exit 1
fi
quiet
mark

env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$program" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
started+=("$game_pid")

# --- The game, by keyboard --------------------------------------------------------

# Orca names a push button "push button" where at-spi2-core is older than
# 2.56 (Debian 12) and "button" from then on (Debian 13); Orca 48 puts no
# stop after an option's name ("100 selected radio button"), and its "where
# am I" says a little more (heard as "r.") between a button and its
# description. Orca 48 reads no window's description as the window opens:
# there the game says its greeting after "Выход".
if hear 30 "Вельтарин 2000 frame.*(С Новым 2000 годом.*Выход (push )?button|Выход (push )?button.*С Новым 2000 годом)"; then
    pass "at start Orca reads the window, the greeting and \"Выход\": \"$said\""
else
    fail "at start Orca read: \"$said\""
    exit 1
fi
quiet

step_hears "Tab, Tab reaches the lower picture, read as \"Бега\"" "Бега (push )?button" 10 Tab Tab
quiet
step_hears "\"Бега\" opens the race screen: Orca says so, and the first lane's option says what it chooses" \
    "Беговая дорожка, олени на старте.*|Выбери оленя panel.* 1\\.? .*выбрать оленя" 10 space
if grep -q "Беговая дорожка" <<<"$said" && grep -Eq "Выбери оленя panel.* 1\\.? .*выбрать оленя" <<<"$said"; then
    pass "both the screen change and the lane's deer are spoken"
else
    quiet; since_mark
    grep -q "Беговая дорожка" <<<"$said" && grep -Eq "Выбери оленя panel.* 1\\.? .*выбрать оленя" <<<"$said" \
        && pass "both the screen change and the lane's deer are spoken" \
        || fail "the screen change and the lane's deer: Orca said \"$said\""
fi
quiet
step_hears "Space chooses lane 1" "selected" 10 space
quiet
step_hears "Tab into the stakes: the group \"Сделай ставку\" with the wallet, then the option" \
    "Сделай ставку\\. В кошельке 5000 panel.* 0\\.? .*selected radio button" 15 Tab Tab Tab Tab
quiet
step_hears "Down chooses the stake 100" "100\\.? .*selected radio button" 10 Down
quiet
step_hears "Shift+Tab twice reaches \"Марш\"" "Марш (push )?button" 10 shift+Tab shift+Tab
quiet

# "Марш": the race runs, and while the deer are on their way the helper asks
# the accessibility bus again and again and notes when the places show;
# meanwhile Orca says the start and the leader by itself, answers "where am
# I" at once, and keeps its review key (keypad 8 as an arrow, Up) from the
# game. Afterwards Orca speaks the result by itself.
mark
timeout 40 /usr/bin/python3 "$here/orca_probe.py" "$game_pid" during-race >"$work/probe.out" 2>&1 &
probe_pid=$!
wait_for 20 grep -qx ready "$work/probe.out"
went=$(now)
key space
wait_for 5 heard_since "$went" "Побежали"
asked=$(now)
key KP_Enter
wait_for 5 heard_since "$asked" "Марш (push )?button"
reviewed=$(now)
key KP_Up
wait "$probe_pid"
probe_rc=$?
if [ $probe_rc -eq 0 ]; then
    pass "during the race the game answers the accessibility bus at once: $(tail -n 1 "$work/probe.out")"
else
    fail "during the race: $(tail -n 1 "$work/probe.out")"
fi
shown=$(sed -n 's/^places-shown //p' "$work/probe.out")
off=$(heard_at "$went" "Побежали")
leads=$(heard_at "$went" "Впереди олень [1-7]")
answered=$(heard_at "$asked" "Марш (push )?button")
# Orca's review reads the line of "Марш", with the payout rule beside it.
line=$(heard_at "$reviewed" "плюс 2 ставки Марш")
check "the start is heard while the deer run, before the places show (said at ${off:-never}, places at ${shown:-never})" \
    eval '[ -n "$off" ] && [ -n "$shown" ] && before "$off" "$shown"'
# The leader is an aside: said where announcements can put it behind the
# result (Qt 6.8), never holding the result up.
check "the leader, if said, is heard on the way, before the places show ($(grep -Eo "Впереди олень [1-7]" "$stamped" | head -n 1 | tr -d '\n'), said at ${leads:-never})" \
    eval '[ -z "$leads" ] || { [ -n "$shown" ] && before "$leads" "$shown"; }'
check "\"where am I\" during the race is answered within 1 s, before the places show (asked at $asked, answered at ${answered:-never})" \
    eval '[ -n "$answered" ] && within "$asked" "$answered" 1 && [ -n "$shown" ] && before "$answered" "$shown"'
check "the review key during the race is answered while the deer run (pressed at $reviewed, line read at ${line:-never})" \
    eval '[ -n "$line" ] && [ -n "$shown" ] && before "$line" "$shown"'
result_re="Олень 1 пришёл (первым|вторым|третьим|четвёртым|пятым|шестым|седьмым)\\. Выигрыш ((минус )?[0-9]+)\\. В кошельке ((минус )?[0-9]+)\\. Ставка 100, накону 700\\."
# A sum as said, back to a number: "минус 100" is -100.
number() { sed 's/^минус /-/' <<<"$1"; }
if hear 20 "$result_re"; then
    sentence=$(grep -Eo -- "$result_re" <<<"$said" | head -n 1)
    place_word=$(sed -E "s/$result_re/\\1/" <<<"$sentence")
    winnings=$(number "$(sed -E "s/$result_re/\\2/" <<<"$sentence")")
    wallet=$(number "$(sed -E "s/$result_re/\\4/" <<<"$sentence")")
    spoken_wallet=$(sed -E "s/$result_re/\\4/" <<<"$sentence")
    case $place_word in первым) change=400 ;; вторым) change=200 ;; третьим) change=100 ;; *) change=-100 ;; esac
    check "after the race Orca says the result by itself: \"$sentence\"" \
        [ "$winnings" = "$change" ] && check "the sentence's wallet is 5000 + the winnings ($wallet)" \
        [ "$wallet" = "$((5000 + change))" ]
    # The numbers are those the window shows.
    timeout 20 /usr/bin/python3 "$here/orca_probe.py" "$game_pid" numbers >"$work/numbers.out" 2>&1
    check "the sentence's numbers are the labels' (window: $(tr '\n' ' ' <"$work/numbers.out"))" \
        grep -qx "wallet=$wallet winnings=$winnings" "$work/numbers.out"
    # A voice drops the hyphen-minus: a loss must say "минус".
    check "every sum is said with its sign in words, never a \"-\" (winnings $winnings)" \
        eval '! grep -Eq -- "-[0-9]" <<<"$sentence" && { [ "$winnings" -ge 0 ] || grep -q "Выигрыш минус" <<<"$sentence"; }'
    # The race words never hold the result up.
    told=$(heard_at "$went" "Олень 1 пришёл")
    check "the result is heard within 0.5 s of the places showing (places at ${shown:-never}, result at ${told:-never})" \
        eval '[ -n "$told" ] && [ -n "$shown" ] && within "$shown" "$told" 0.5'
else
    quiet; since_mark
    fail "no result sentence after the race: Orca said \"$said\""
    place_word=none wallet=none spoken_wallet=none
fi
quiet

# The standing, a key away: "where am I" on "Марш" (where the review key left
# the focus) tells the result again; the chosen deer's option tells its place.
# The result is begun once, from the start of the race to here.
asked_again=$(now)
told_times=$(awk -v a="$went" -v b="$asked_again" '$1 >= a && $1 < b && /Олень 1 пришёл/' "$stamped" | wc -l)
check "the result is said once after the race ($told_times times)" [ "$told_times" = 1 ]
step_hears "after the race \"where am I\" on \"Марш\" tells the result with the wallet" \
    "Марш (push )?button.* Олень 1 пришёл $place_word\\. Выигрыш (минус )?[0-9]+\\. В кошельке $spoken_wallet\\. Ставка 100, накону 700\\." 10 KP_Enter
timeout 20 /usr/bin/python3 "$here/orca_probe.py" "$game_pid" focus >"$work/focus.out" 2>&1
check "the review key pressed during the race left the focus on \"Марш\" (focus: $(cat "$work/focus.out"))" \
    grep -qx "Марш" "$work/focus.out"
quiet
step_hears "the lanes' group tells the whole standing, then the chosen deer's option where it came" \
    "Выбери оленя\\. Пришли [1-7], [1-7], [1-7], [1-7], [1-7], [1-7], [1-7] panel.* 1, пришёл $place_word\\.? .*выбрать оленя" \
    10 shift+Tab shift+Tab
quiet
# All seven places, a key away ("where am I" on the option), and the chosen
# deer stays chosen.
lanes() { timeout 20 /usr/bin/python3 "$here/orca_probe.py" "$game_pid" lanes; }
lanes_are() { [ "$(lanes)" = "$1" ]; }
step_hears "\"where am I\" on the option tells all seven places in order" \
    "Пришли [1-7], [1-7], [1-7], [1-7], [1-7], [1-7], [1-7]" 10 KP_Enter
order=$(grep -Eo "Пришли [1-7](, [1-7]){6}" <<<"$said" | head -n 1)
check "the standing names each lane once ($order)" \
    eval '[ "$(grep -Eo "[1-7]" <<<"$order" | sort | tr -d "\n")" = 1234567 ]'
check "hearing the standing left lane 1 chosen ($(lanes))" lanes_are "checked=1 focused=1"
quiet

# A flat-review key (keypad 8, an arrow) pressed while Orca answers late:
# Orca is stopped for half a second around it, Qt's bridge gives up waiting
# and hands the key on; it must not choose another deer, and the bridge's
# complaint must not reach stderr.
orca_now=$(pgrep -u "$(id -u)" -x orca | head -n 1)
kill -STOP "$orca_now"
sleep 0.1
X xdotool key KP_Up
sleep 0.4
kill -CONT "$orca_now"
sleep 2
quiet
check "a review key answered late by Orca chooses nothing ($(lanes))" lanes_are "checked=1 focused=1"
check "the late answer leaves nothing on stderr ($(grep -c QSpiApplication "$work/game.err") lines of Qt's bridge)" \
    eval '! grep -q QSpiApplication "$work/game.err"'

# Arrows choose, as on the old desktop: Up from lane 1 goes round to lane 7
# and chooses it, Down comes back to lane 1.
key Up
wait_for 5 lanes_are "checked=7 focused=7"
check "Up on lane 1 goes round to lane 7 and chooses it ($(lanes))" lanes_are "checked=7 focused=7"
key Down
wait_for 5 lanes_are "checked=1 focused=1"
check "Down on lane 7 goes round to lane 1 and chooses it ($(lanes))" lanes_are "checked=1 focused=1"
quiet
step_hears "Tab, Tab goes back to \"Марш\"" "Марш (push )?button" 10 Tab Tab
quiet
since_mark
check "back on \"Марш\" Orca does not say the result all again: \"$said\"" eval '! grep -q "Олень 1 пришёл" <<<"$said"'

# Flat review, line by line from the top: the wallet is there, no deer reads
# "o<", and nothing of the covered start screen is read.
mark
key KP_Home KP_Home KP_Home KP_Home KP_Home KP_Home KP_Home KP_Home KP_Home KP_Home KP_Home KP_Home
quiet
review=""
for _ in $(seq 14); do
    mark
    key KP_Page_Up
    quiet
    since_mark
    review+="$said | "
done
wallet_line=$(tr '|' '\n' <<<"$review" | grep -E "(^| )$wallet( |\$)" | head -n 1)
check "flat review reads the wallet, $wallet: \"$wallet_line\"" [ -n "$wallet_line" ]
check "flat review reads the deer as deer, never \"o<\"" eval "grep -q 'олень' <<<\"\$review\" && ! grep -q 'o<' <<<\"\$review\""
check "flat review reads nothing of the covered start screen" \
    eval "! grep -Eq 'Бега|Об игре|С Новым' <<<\"\$review\""
quiet

# "Марш" again, for a refusal: an alert read whole.
step_hears "\"Марш\" again without lining up: the refusal is read as an alert" \
    "alert Информация.*Верните оленей на старт.*Настарт, Внимание" 15 space
check "the refusal's reason is said once" eval '[ "$(grep -o "Верните оленей" <<<"$said" | wc -l)" = 1 ]'
quiet
step_hears "Enter dismisses it and the focus is back on \"Марш\"" "Марш (push )?button" 10 Return
quiet
since_mark
check "back on the race screen Orca reads neither the greeting nor the last result again: \"$said\"" \
    eval '! grep -Eq "С Новым|Олень 1 пришёл" <<<"$said"'
step_hears "\"Настарт/Внимание\" puts the deer back, and Orca says so" \
    "На старт, внимание (push )?button.*Беговая дорожка, олени на старте" 15 shift+Tab space
quiet
step_hears "\"Закрыть\" closes the race screen, and Orca says so; the focus goes on to \"Выход\"" \
    "Дорожка закрыта, начальный экран" 15 Tab Tab space
check "the focus went on to \"Выход\"" grep -Eq "Выход (push )?button" <<<"$said"
quiet
mark
key Return
check "\"Выход\" ends the game" wait_for 15 eval '! game_alive'

# What the game says is plain speech: no colon, slash or bracket read aloud as
# a word, in flat review neither.
marks=$(cat "$stamped" \
    | grep -Eo "двоеточие|косая черта|точка с запятой|левая круглая|правая круглая|тире|дефис|colon|slash|paren|dash" | sort | uniq -c | tr -s ' \n' ' ')
check "no mark of punctuation is read aloud as a word (${marks:-none})" [ -z "$marks" ]

# Under a screen reader nothing of Qt's reaches the player's terminal.
check "the game wrote nothing on stderr ($(wc -l <"$work/game.err") lines$(head -n 1 "$work/game.err" | sed 's/^/: /'))" \
    eval '[ ! -s "$work/game.err" ]'

# What a braille display showed: each of the game's sentences as its text,
# never an empty line; the chosen deer's place beside its option; the
# refusal's reason with its alert.
braille=$work/braille.txt
sed -n "s/^.* - BRAILLE LINE:  '\(.*\)'\$/\1/p" "$debug_log" >"$braille"
echo "braille lines shown ($(wc -l <"$braille")), the game's:"
grep -E "Беговая|Побежали|Олень 1 пришёл|пришёл|Верните|Дорожка закрыта|Марш" "$braille" | uniq | sed 's/^/    | /'
check "no empty braille line" eval '! grep -qx "" "$braille"'
check "the line-up shows on the braille display" grep -q "^Беговая дорожка, олени на старте\$" "$braille"
check "the result shows on the braille display" grep -Eq "^$result_re\$" "$braille"
check "the chosen deer's place shows beside its option on the braille display" \
    grep -Eq "(^| )1, пришёл $place_word " "$braille"
check "the refusal's reason shows with its alert on the braille display" \
    grep -Eq "Информация\. Верните оленей на старт\. Настарт, Внимание" "$braille"

echo "$failures check(s) failed"
[ "$failures" -eq 0 ]
