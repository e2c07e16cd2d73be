#!/usr/bin/env bash
# Synthesises every sound effect and music track of the game with sox (Debian's `sox` package),
# from nothing but oscillators, noise and the scores written below, and writes them as mono
# 22050 Hz Ogg Vorbis files to content/audio/, together with content/audio/README.md, which lists
# each file with its length, size, users and the exact sox commands that made it.
#
#   tools/make_sounds.sh            # writes content/audio/
#   tools/make_sounds.sh OUT_DIR    # writes somewhere else (for a look before replacing)
#
# Output is repeatable: sox runs with -R (fixed seed for noise, dither and the Ogg stream serial),
# so the same sox version gives byte-identical files.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:-$ROOT/content/audio}"
RATE=22050
HI_RATE=$((4 * RATE))  # synthesis rate of everything that is not a plucked string
FX_QUALITY=3     # Vorbis quality (-1 .. 10) of the effects: short, so quality costs little
MUSIC_QUALITY=1  # of the music: low, small files, still clean for square and triangle waves

if ! command -v sox >/dev/null || ! command -v soxi >/dev/null; then
  echo "make_sounds.sh: sox is not installed (apt-get install sox libsox-fmt-all)" >&2
  exit 1
fi
if ! sox -h 2>/dev/null | grep -q ' vorbis'; then
  echo "make_sounds.sh: this sox cannot write Ogg Vorbis (apt-get install libsox-fmt-all)" >&2
  exit 1
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
cd "$WORK"

# ---------------------------------------------------------------------------------------------
# Plumbing

# Every sox call: repeatable (-R), quiet except for errors.
sx() { sox -R -V1 "$@"; }

# Runs a sox command and records it for the README under the file being made ($CURRENT).
CURRENT=""
declare -A COMMANDS
run() {
  local line="sox -R $*"
  line="${line//$OUT\//content/audio/}"
  COMMANDS[$CURRENT]+="$line"$'\n'
  sx "$@"
}

# Table rows of the README, in the order the files are made.
ORDER=()
declare -A DESCRIPTION USERS
begin() {  # begin NAME "what it sounds like" "who plays it"
  CURRENT=$1
  ORDER+=("$1")
  DESCRIPTION[$1]=$2
  USERS[$1]=$3
  COMMANDS[$1]=""
}

# Normalises a finished mix and encodes it as content/audio/NAME.ogg.
encode() {  # encode IN.wav NAME QUALITY PEAK_DB
  run "$1" -r "$RATE" -c 1 -C "$3" "$OUT/$2.ogg" gain -n "$4"
}

# Semitones from A4 (sox's %N frequency notation): C5 -> 3, F#3 -> -15, Bb4 -> 1.
semi() {
  local letter=${1:0:1} rest=${1:1} acc=0 base
  case $letter in
    C) base=-9 ;; D) base=-7 ;; E) base=-5 ;; F) base=-4 ;; G) base=-2 ;; A) base=0 ;; B) base=2 ;;
    *) echo "make_sounds.sh: bad note '$1'" >&2; exit 1 ;;
  esac
  case $rest in
    \#*) acc=1; rest=${rest:1} ;;
    b*) acc=-1; rest=${rest:1} ;;
  esac
  echo $((base + acc + 12 * (rest - 4)))
}

# ---------------------------------------------------------------------------------------------
# Sound effects. Each is one to a few sox commands; parts are mixed (-m) or joined in a row.
# Parts are made at 88200 Hz and resampled, which keeps the harmonics of square and sawtooth waves
# from folding back into the audible range; sox's plucked string wants 44100 Hz, so it is made there.

make_effects() {
  begin click "short soft tick, a falling sine blip" "SoundManager.mainButton (every BaseButton press)"
  run -r $HI_RATE -c 1 -n click.wav synth 0.05 sine 1900-900 fade h 0.002 0.05 0.045 rate $RATE
  encode click.wav click $FX_QUALITY -4

  begin play_button "bright two-note chirp up a fifth" "SoundManager.playButton (main menu play)"
  run -r $HI_RATE -c 1 -n p1.wav synth 0.07 square %7 0 0 30 fade h 0.003 0.07 0.02 rate $RATE
  run -r $HI_RATE -c 1 -n p2.wav synth 0.18 square %14 0 0 30 fade h 0.003 0.18 0.15 rate $RATE
  run p1.wav p2.wav play_button.wav echo 0.8 0.6 70 0.3
  encode play_button.wav play_button $FX_QUALITY -4

  begin choice_level "three quick rising triangle notes" "SoundManager.choiceLevel (a level picked in the list)"
  run -r $HI_RATE -c 1 -n c1.wav synth 0.05 triangle %10 fade h 0.002 0.05 0.01 rate $RATE
  run -r $HI_RATE -c 1 -n c2.wav synth 0.05 triangle %15 fade h 0.002 0.05 0.01 rate $RATE
  run -r $HI_RATE -c 1 -n c3.wav synth 0.16 triangle %19 fade h 0.002 0.16 0.13 rate $RATE
  run c1.wav c2.wav c3.wav choice_level.wav
  encode choice_level.wav choice_level $FX_QUALITY -4

  begin hint "sparkle: a fast major arpeggio with echoes" "SoundManager.hintButton (a hint was granted)"
  run -r $HI_RATE -c 1 -n h1.wav synth 0.07 sine %15 fade h 0.002 0.07 0.03 rate $RATE
  run -r $HI_RATE -c 1 -n h2.wav synth 0.07 sine %19 fade h 0.002 0.07 0.03 rate $RATE
  run -r $HI_RATE -c 1 -n h3.wav synth 0.07 sine %22 fade h 0.002 0.07 0.03 rate $RATE
  run -r $HI_RATE -c 1 -n h4.wav synth 0.30 sine %27 fade h 0.002 0.30 0.27 rate $RATE
  run h1.wav h2.wav h3.wav h4.wav hint.wav echo 0.8 0.7 90 0.35 140 0.2
  encode hint.wav hint $FX_QUALITY -4

  begin rope_point "plucked string note" "SoundManager.ropePoint (a linked point found at a drag's start or end)"
  run -r 44100 -c 1 -n rope_point.wav synth 0.35 pluck %3 fade h 0 0.35 0.2 rate $RATE
  encode rope_point.wav rope_point $FX_QUALITY -4

  begin drag_rope "soft creak of a stretched rope (filtered noise with a fast flutter)" \
    "SoundManager.dragRope (repeated end to end while a rope is dragged)"
  run -r $HI_RATE -c 1 -n drag_rope.wav synth 0.45 brownnoise band 520 260 tremolo 21 65 fade q 0.06 0.45 0.1 rate $RATE
  encode drag_rope.wav drag_rope $FX_QUALITY -10

  begin trap "electric zap: a falling buzzing sawtooth" "SoundManager.trap (traps without a clip of their own)"
  run -r $HI_RATE -c 1 -n trap.wav synth 0.4 sawtooth 260-60 tremolo 32 90 overdrive 14 fade h 0.003 0.4 0.18 rate $RATE
  encode trap.wav trap $FX_QUALITY -5

  begin next_page "paper swish (band-limited noise)" "SoundManager.nextPageLevelAudioSource clip (level list drag)"
  run -r $HI_RATE -c 1 -n next_page.wav synth 0.22 pinknoise highpass 1400 lowpass 6500 fade q 0.04 0.22 0.17 rate $RATE
  encode next_page.wav next_page $FX_QUALITY -8

  begin win_1 "fanfare: rising major arpeggio over a held low note" "SoundManager.listDialogWin (win popup)"
  run -r $HI_RATE -c 1 -n w1.wav synth 0.12 square %3 0 0 25 fade h 0.003 0.12 0.03 rate $RATE
  run -r $HI_RATE -c 1 -n w2.wav synth 0.12 square %7 0 0 25 fade h 0.003 0.12 0.03 rate $RATE
  run -r $HI_RATE -c 1 -n w3.wav synth 0.12 square %10 0 0 25 fade h 0.003 0.12 0.03 rate $RATE
  run -r $HI_RATE -c 1 -n w4.wav synth 0.70 square %15 0 0 25 fade h 0.003 0.70 0.5 rate $RATE
  run w1.wav w2.wav w3.wav w4.wav wlead.wav
  run -r $HI_RATE -c 1 -n wbass.wav synth 1.06 triangle %-9 fade h 0.01 1.06 0.6 rate $RATE
  run -m -v 0.6 wlead.wav -v 0.8 wbass.wav win_1.wav echo 0.8 0.6 120 0.25
  encode win_1.wav win_1 $FX_QUALITY -3

  begin win_2 "bouncy plucked major arpeggio ending high" "SoundManager.listDialogWin (win popup)"
  run -r 44100 -c 1 -n v1.wav synth 0.1 pluck %-2 rate $RATE
  run -r 44100 -c 1 -n v2.wav synth 0.1 pluck %3 rate $RATE
  run -r 44100 -c 1 -n v3.wav synth 0.1 pluck %7 rate $RATE
  run -r 44100 -c 1 -n v4.wav synth 0.1 pluck %10 rate $RATE
  run -r 44100 -c 1 -n v5.wav synth 0.1 pluck %7 rate $RATE
  run -r 44100 -c 1 -n v6.wav synth 0.6 pluck %15 fade h 0 0.6 0.4 rate $RATE
  run v1.wav v2.wav v3.wav v4.wav v5.wav v6.wav win_2.wav echo 0.8 0.6 100 0.3
  encode win_2.wav win_2 $FX_QUALITY -3

  begin lose_1 "sad descending slide of four buzzy notes" "SoundManager.listDialogLose (lose popup)"
  run -r $HI_RATE -c 1 -n l1.wav synth 0.3 sawtooth %-2 lowpass 1400 fade h 0.01 0.3 0.05 rate $RATE
  run -r $HI_RATE -c 1 -n l2.wav synth 0.3 sawtooth %-3 lowpass 1400 fade h 0.01 0.3 0.05 rate $RATE
  run -r $HI_RATE -c 1 -n l3.wav synth 0.3 sawtooth %-4 lowpass 1400 fade h 0.01 0.3 0.05 rate $RATE
  run -r $HI_RATE -c 1 -n l4.wav synth 0.9 sawtooth %-5 lowpass 1200 tremolo 6 35 fade h 0.01 0.9 0.6 rate $RATE
  run l1.wav l2.wav l3.wav l4.wav lose_1.wav
  encode lose_1.wav lose_1 $FX_QUALITY -4

  begin lose_2 "falling minor arpeggio, plucked, ending low" "SoundManager.listDialogLose (lose popup)"
  run -r 44100 -c 1 -n m1.wav synth 0.18 pluck %7 rate $RATE
  run -r 44100 -c 1 -n m2.wav synth 0.18 pluck %3 rate $RATE
  run -r 44100 -c 1 -n m3.wav synth 0.18 pluck %0 rate $RATE
  run -r 44100 -c 1 -n m4.wav synth 0.8 pluck %-12 fade h 0 0.8 0.5 rate $RATE
  run m1.wav m2.wav m3.wav m4.wav lose_2.wav echo 0.8 0.5 150 0.25
  encode lose_2.wav lose_2 $FX_QUALITY -4

  begin level_win "short 'ta-da': two bright notes" "Level.winSound / Pose.sound of level templates"
  run -r $HI_RATE -c 1 -n t1.wav synth 0.1 square %3 0 0 35 fade h 0.003 0.1 0.02 rate $RATE
  run -r $HI_RATE -c 1 -n t2.wav synth 0.45 square %10 0 0 35 fade h 0.003 0.45 0.35 rate $RATE
  run t1.wav t2.wav level_win.wav echo 0.8 0.6 80 0.3
  encode level_win.wav level_win $FX_QUALITY -4

  begin level_lose "'womp': a falling square note" "Level.loseSound / Pose.sound of level templates"
  run -r $HI_RATE -c 1 -n level_lose.wav synth 0.55 square 330-150 0 0 40 lowpass 1800 fade h 0.01 0.55 0.25 rate $RATE
  encode level_lose.wav level_lose $FX_QUALITY -5

  begin pop "bubble pop: a fast rising sine" "items, reveals and level scripts (audioClip fields)"
  run -r $HI_RATE -c 1 -n pop.wav synth 0.09 sine 300-1500 fade h 0.002 0.09 0.06 rate $RATE
  encode pop.wav pop $FX_QUALITY -4

  begin whoosh "air swish: noise swelling in and out" "launches and thrown bodies (CharLevel46, RockLevel65)"
  run -r $HI_RATE -c 1 -n whoosh.wav synth 0.55 pinknoise highpass 300 lowpass 1800 fade q 0.25 0.55 0.3 rate $RATE
  encode whoosh.wav whoosh $FX_QUALITY -6

  begin boom "explosion: low rumble with a dropping thump" "BoomLevel24, ItemTNTLevel16, GearBoom"
  run -r $HI_RATE -c 1 -n b1.wav synth 1.0 brownnoise lowpass 500 overdrive 8 fade h 0.005 1.0 0.9 rate $RATE
  run -r $HI_RATE -c 1 -n b2.wav synth 0.5 sine 110-35 fade h 0.003 0.5 0.4 rate $RATE
  run -m -v 0.8 b1.wav -v 1.0 b2.wav boom.wav
  encode boom.wav boom $FX_QUALITY -3

  begin laser "laser: a fast falling square with an echo" "TrapLazeLevel99"
  run -r $HI_RATE -c 1 -n laser.wav synth 0.3 square 1800-250 0 0 30 fade h 0.002 0.3 0.15 echo 0.8 0.6 60 0.3 rate $RATE
  encode laser.wav laser $FX_QUALITY -6

  begin arrow "arrow: a short hiss ending in a wooden thunk" "ArrowLevel42"
  run -r $HI_RATE -c 1 -n a1.wav synth 0.16 whitenoise bandpass 3200 1500 fade q 0.04 0.16 0.1 rate $RATE
  run -r $HI_RATE -c 1 -n a2.wav synth 0.1 sine 180-70 fade h 0.002 0.1 0.08 rate $RATE
  run a1.wav a2.wav arrow.wav
  encode arrow.wav arrow $FX_QUALITY -4

  begin twang "bowstring twang: a low plucked string with a wobble" "BowstringLevel44"
  run -r 44100 -c 1 -n twang.wav synth 0.8 pluck 110 tremolo 7 30 fade h 0 0.8 0.55 rate $RATE
  encode twang.wav twang $FX_QUALITY -4

  begin snap "rope snap: a crack followed by a plucked slap" "CordageLevel44 and cut ropes"
  run -r $HI_RATE -c 1 -n s1.wav synth 0.04 whitenoise highpass 1500 fade h 0 0.04 0.035 rate $RATE
  run -r 44100 -c 1 -n s2.wav synth 0.25 pluck %-9 fade h 0 0.25 0.2 rate $RATE
  run s1.wav s2.wav snap.wav
  encode snap.wav snap $FX_QUALITY -4
}

# ---------------------------------------------------------------------------------------------
# Music. A track is a tempo (the length of an eighth note in samples, so every part lines up to
# the sample), a lead melody in eighth-note units, one chord per bar for the bass and the
# arpeggio, and a drum pattern. Parts are built note by note, mixed, trimmed to whole bars so
# the track loops seamlessly, and encoded.

NOTE_TEMPLATE='sox -R -r 88200 -c 1 -n -b 16 note.wav synth <4 x len>s <wave> %<semitones> 0 0 <duty> fade h 0.004 <4 x len>s <4 x release>s vol <volume> rate -v 22050'
REST_TEMPLATE='sox -R -r 22050 -c 1 -n -b 16 rest.wav trim 0 <len>s'

# One note (or "-" for a rest) of `len` samples into OUT.
note() {  # note WAVE DUTY SEMITONES|- LEN RELEASE_FRACTION VOLUME OUT
  local wave=$1 duty=$2 st=$3 len=$4 relf=$5 vol=$6 out=$7
  if [[ $st == - ]]; then
    sx -r $RATE -c 1 -n -b 16 "$out" trim 0 "${len}s"
    return
  fi
  # Made at four times the rate and resampled: sox's square wave is not band-limited, and at
  # 22050 Hz its upper harmonics would fold back as out-of-tune whistles.
  local hi=$((4 * len)) rel=$((4 * len * relf / 100))
  sx -r $HI_RATE -c 1 -n -b 16 "$out" synth "${hi}s" "$wave" "%$st" 0 0 "$duty" \
    fade h 0.004 "${hi}s" "${rel}s" vol "$vol" rate -v $RATE
}

# A melody part: tokens NOTE:EIGHTHS ("E5:2", "-:1") joined into OUT.
melody() {  # melody WAVE DUTY VOLUME RELEASE_FRACTION EIGHTH_SAMPLES OUT "score"
  local wave=$1 duty=$2 vol=$3 relf=$4 eighth=$5 out=$6 score=$7 i=0 files=() tok name len st
  for tok in $score; do
    name=${tok%%:*}
    len=$((${tok##*:} * eighth))
    if [[ $name == - ]]; then st=-; else st=$(semi "$name"); fi
    i=$((i + 1))
    note "$wave" "$duty" "$st" "$len" "$relf" "$vol" "$out.$i.wav"
    files+=("$out.$i.wav")
  done
  sx "${files[@]}" "$out"
}

# Bass (triangle, quarter notes: root, fifth, octave, fifth) and arpeggio (thin pulse, eighth
# notes up and down the chord) from one chord per bar: "C3:E3:G3 A2:C3:E3 …".
chord_parts() {  # chord_parts EIGHTH_SAMPLES BASS_OUT ARP_OUT "chords"
  local eighth=$1 bass_out=$2 arp_out=$3 chords=$4 bi=0 ai=0 bass=() arp=() chord r t f k st
  for chord in $chords; do
    IFS=: read -r r t f <<<"$chord"
    r=$(semi "$r"); t=$(semi "$t"); f=$(semi "$f")
    for st in $((r - 12)) $((f - 12)) "$r" $((f - 12)); do
      bi=$((bi + 1))
      note triangle 50 "$st" $((2 * eighth)) 60 0.55 "bass.$bi.wav"
      bass+=("bass.$bi.wav")
    done
    for k in "$r" "$t" "$f" $((r + 12)) "$f" "$t" "$r" "$t"; do
      ai=$((ai + 1))
      note square 12 $((k + 12)) "$eighth" 80 0.10 "arp.$ai.wav"
      arp+=("arp.$ai.wav")
    done
  done
  sx "${bass[@]}" "$bass_out"
  sx "${arp[@]}" "$arp_out"
}

# One bar of drums, repeated BARS times. STYLE "soft": hats and a kick on beat one; "beat": kick
# on one and three, snare on two and four, hats on every eighth.
drums() {  # drums EIGHTH_SAMPLES BARS STYLE OUT
  local eighth=$1 bars=$2 style=$3 out=$4 hats kicks snares
  # Hits are whole sample counts so each bar is exactly eight eighths long.
  run -r $RATE -c 1 -n -b 16 hat.wav synth 660s whitenoise highpass 7000 fade h 0 660s 600s vol 0.35 pad 0 "$((eighth - 660))s"
  run -r $RATE -c 1 -n -b 16 kick.wav synth 2646s sine 130-45 fade h 0.002 2646s 2200s pad 0 "$((2 * eighth - 2646))s"
  run -r $RATE -c 1 -n -b 16 snare.wav synth 2205s whitenoise bandpass 1800 1400 fade h 0.002 2205s 2000s vol 0.5 \
    pad 0 "$((2 * eighth - 2205))s"
  run -r $RATE -c 1 -n -b 16 rest2.wav trim 0 "$((2 * eighth))s"
  hats=(hat.wav hat.wav hat.wav hat.wav hat.wav hat.wav hat.wav hat.wav)
  if [[ $style == soft ]]; then
    kicks=(kick.wav rest2.wav rest2.wav rest2.wav)
    snares=(rest2.wav rest2.wav rest2.wav rest2.wav)
  else
    kicks=(kick.wav rest2.wav kick.wav rest2.wav)
    snares=(rest2.wav snare.wav rest2.wav snare.wav)
  fi
  run "${hats[@]}" hats_bar.wav
  run "${kicks[@]}" kicks_bar.wav
  run "${snares[@]}" snares_bar.wav
  run -m -v 0.12 hats_bar.wav -v 0.55 kicks_bar.wav -v 0.3 snares_bar.wav drum_bar.wav
  run drum_bar.wav "$out" repeat $((bars - 1))
}

# music NAME BPM EIGHTH_SAMPLES STYLE "lead score" "chords" "description" "users"
music() {
  local name=$1 bpm=$2 eighth=$3 style=$4 lead chords=$6 bars total
  lead=$(tr -s ' \n' ' ' <<<"$5")
  bars=$(wc -w <<<"$chords")
  total=$((bars * 8 * eighth))
  begin "$name" "$7 ($bpm bpm, $bars bars, loops)" "$8"
  rm -f ./*.wav
  melody square 25 0.22 45 "$eighth" lead.wav "$lead"
  chord_parts "$eighth" bass.wav arp.wav "$chords"
  COMMANDS[$name]+="# every note: $NOTE_TEMPLATE"$'\n'
  COMMANDS[$name]+="# every rest: $REST_TEMPLATE"$'\n'
  COMMANDS[$name]+="# lead: square, duty 25 %, volume 0.22, release 45 % of the note; score (note:eighths): $lead"$'\n'
  COMMANDS[$name]+="# bass: triangle quarter notes root, fifth, octave, fifth, volume 0.55; arpeggio: 12 % pulse eighths one octave up, volume 0.10; chords per bar: $chords"$'\n'
  COMMANDS[$name]+="# parts of each note joined in order: sox -R part.1.wav part.2.wav … part.wav"$'\n'
  COMMANDS[$name]+="# drums ($style), one bar of $((8 * eighth)) samples repeated:"$'\n'
  drums "$eighth" "$bars" "$style" drums.wav
  run lead.wav lead_echo.wav echo 0.8 0.7 $((eighth * 3000 / RATE)) 0.18 trim 0 "${total}s"
  run -m -v 1 lead_echo.wav -v 1 bass.wav -v 1 arp.wav -v 1 drums.wav mix.wav trim 0 "${total}s"
  encode mix.wav "$name" $MUSIC_QUALITY -3
}

make_music() {
  # C major, gentle: C Am F G, twice with a new melody.
  music music_menu 96 6890 soft \
    "E5:2 G5:1 E5:1 C5:2 D5:2  C5:2 E5:1 C5:1 A4:4  A4:1 C5:1 F5:2 E5:1 D5:1 C5:2  D5:2 B4:2 G4:2 -:2
     E5:1 F5:1 G5:2 C6:2 G5:2  A5:2 G5:1 E5:1 C5:4  F5:1 E5:1 D5:1 C5:1 A4:2 C5:2  D5:3 E5:1 D5:2 B4:2" \
    "C4:E4:G4 A3:C4:E4 F3:A3:C4 G3:B3:D4 C4:E4:G4 A3:C4:E4 F3:A3:C4 G3:B3:D4" \
    "main-menu theme: calm square-wave melody in C major" "SoundManager.listMusicMainMenu"

  # G major, brighter: G Em C D.
  music music_select_level 112 5906 beat \
    "G4:1 B4:1 D5:1 G5:1 F#5:2 D5:2  E5:2 G5:1 E5:1 B4:4  C5:1 E5:1 G5:2 A5:1 G5:1 E5:2  F#5:2 E5:1 D5:1 A4:4
     B4:1 D5:1 G5:2 B5:2 A5:1 G5:1  G5:2 E5:2 B4:2 E5:2  E5:1 D5:1 C5:1 E5:1 G5:2 E5:2  D5:2 F#5:2 A5:3 -:1" \
    "G3:B3:D4 E3:G3:B3 C4:E4:G4 D4:F#4:A4 G3:B3:D4 E3:G3:B3 C4:E4:G4 D4:F#4:A4" \
    "level-list theme: bouncy melody in G major" "SoundManager.listMusicSelectLevel"

  # A minor, driving: Am F C G twice, then Dm Am F E back to the top.
  music music_gameplay_1 120 5512 beat \
    "A4:1 C5:1 E5:1 A5:1 G5:1 E5:1 C5:2  F5:1 E5:1 C5:1 A4:1 C5:2 -:2  G4:1 C5:1 E5:1 G5:1 E5:2 C5:2  D5:2 B4:1 G4:1 B4:2 D5:2
     E5:2 A5:2 G5:1 E5:1 C5:2  A5:1 G5:1 F5:1 E5:1 F5:2 C5:2  E5:1 G5:1 C6:2 B5:1 A5:1 G5:2  B5:2 A5:1 G5:1 D5:4
     D5:1 F5:1 A5:2 F5:1 D5:1 A4:2  C5:1 E5:1 A5:2 E5:2 C5:2  F5:1 A5:1 C6:2 A5:1 F5:1 C5:2  B4:2 G#4:1 B4:1 E5:3 -:1" \
    "A3:C4:E4 F3:A3:C4 C4:E4:G4 G3:B3:D4 A3:C4:E4 F3:A3:C4 C4:E4:G4 G3:B3:D4 D4:F4:A4 A3:C4:E4 F3:A3:C4 E3:G#3:B3" \
    "game-play theme 1: driving melody in A minor" "SoundManager.listMusicGamePlay"

  # F major, playful: F Dm Bb C.
  music music_gameplay_2 104 6361 beat \
    "C5:1 F5:1 A5:1 F5:1 C5:2 A4:2  D5:1 F5:1 A5:2 G5:1 F5:1 D5:2  Bb4:1 D5:1 F5:2 D5:1 F5:1 Bb5:2  A5:1 G5:1 E5:1 C5:1 G5:4
     A5:2 C6:1 A5:1 F5:2 C5:2  D5:1 E5:1 F5:1 A5:1 D6:2 A5:2  Bb5:1 A5:1 F5:1 D5:1 F5:2 Bb4:2  C5:1 E5:1 G5:1 Bb5:1 A5:2 G5:2" \
    "F3:A3:C4 D4:F4:A4 Bb3:D4:F4 C4:E4:G4 F3:A3:C4 D4:F4:A4 Bb3:D4:F4 C4:E4:G4" \
    "game-play theme 2: playful melody in F major" "SoundManager.listMusicGamePlay"
}

# ---------------------------------------------------------------------------------------------
# README

write_readme() {
  local readme="$OUT/README.md" name file seconds bytes total=0
  {
    echo "# Audio"
    echo
    echo "Every file here is synthesised by \`tools/make_sounds.sh\` with sox (Debian's \`sox\` package,"
    echo "$(sox --version | sed 's/^sox: *//'), Ogg Vorbis through \`libsox-fmt-all\`): oscillators, noise and the scores"
    echo "in that script, nothing recorded or taken from elsewhere. All files are mono, $RATE Hz Ogg Vorbis"
    echo "(effects at quality $FX_QUALITY, music at quality $MUSIC_QUALITY). Regenerate with \`tools/make_sounds.sh\`; runs are"
    echo "repeatable (\`sox -R\`). This file is written by the same script."
    echo
    echo "Templates name a clip without its folder or extension: \`\"Audio/click\"\` or \`\"click\"\`."
    echo "The music tracks are whole bars long and loop seamlessly on a looping source."
    echo
    echo "| file | seconds | bytes | played by | sound |"
    echo "|---|---|---|---|---|"
    for name in "${ORDER[@]}"; do
      file="$OUT/$name.ogg"
      seconds=$(soxi -D "$file")
      bytes=$(stat -c %s "$file")
      total=$((total + bytes))
      printf '| %s.ogg | %.2f | %d | %s | %s |\n' "$name" "$seconds" "$bytes" "${USERS[$name]}" "${DESCRIPTION[$name]}"
    done
    echo
    echo "Total: $total bytes."
    echo
    echo "## Commands"
    echo
    echo "Run in a scratch folder; \`content/audio/\` is the output folder. Files without a folder are"
    echo "intermediate parts."
    for name in "${ORDER[@]}"; do
      echo
      echo "### $name.ogg"
      echo
      echo '```sh'
      printf '%s' "${COMMANDS[$name]}"
      echo '```'
    done
  } >"$readme"
}

rm -f "$OUT"/*.ogg
make_effects
make_music
write_readme
echo "make_sounds.sh: wrote ${#ORDER[@]} files and README.md to $OUT"
