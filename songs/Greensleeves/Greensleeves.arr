# Greensleeves: calm. Flute over nylon-string guitar arpeggios, soft strings and brushes.
title   Greensleeves
source  "Greensleeves", English folk tune, 16th century (traditional, public domain)
mood    calm
tempo   80
time    3/4
key     A minor

part flute   melody  program flute                  volume 108 pan 6   reverb 70
part guitar  harmony program acoustic-guitar-nylon  volume 92  pan -24 reverb 50 range E3-E5
part strings harmony program string-ensemble-2      volume 58  pan 24  reverb 80 range A3-A5
part bass    bass    program acoustic-bass          volume 96  reverb 30
part drums   drums   kit brush                      volume 72  reverb 50

# One step an eighth note: up the chord and back.
pattern harmony arp     1 2 3 4 3 2
pattern harmony arpwide 1 3 2 4 3 5
pattern harmony strum   x - - - - -
pattern bass    waltz   1 - - - 5 -
pattern bass    walkup  1 - 5 - 8 -

pattern drums brush
  ride   x . . . o . . . o . . .
  snare  . . . . o . . . o . . .
  kick   o . . . . . . . . . . .
pattern drums brushfill
  ride   x . . . o . . . o . . .
  snare  . . . . o . o . o o o o
  kick   o . . . . . . . . . . .
pattern drums bell
  bell   x . . . . . . . . . . .
  kick   o . . . . . . . . . . .

section Intro
  dynamics p..mp
  chords  | Am    | G     | F     | E7    |
  guitar  arp
  bass    | rest  | rest  | waltz | waltz |
  flute   | r:3   | r:3   | r:3   | r:2 A4:1 |
  chart   guitar flute

section Verse
  dynamics mp
  chords  | Am | C | G | Em | Am | F | E | E7 |
  chords  | Am | C | G | Em | Am | E | Am | Am |
  flute   | C5:2 D5:1 | E5:1.5 F5:0.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:0.5 B4:1 |
  flute   | C5:2 A4:1 | A4:1.5 G#4:0.5 A4:1 | B4:2 G#4:1 | E4:2 A4:1 |
  flute   | C5:2 D5:1 | E5:1.5 F5:0.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:0.5 B4:1 |
  flute   | C5:1.5 B4:0.5 A4:1 | G#4:1.5 F#4:0.5 G#4:1 | A4:3~ | A4:2 r:1 |
  guitar  arp
  strings | rest | rest | rest | rest | rest | rest | rest | rest |
  strings | pad  | pad  | pad  | pad  | pad  | pad  | pad  | pad  |
  bass    waltz

section Chorus
  dynamics mf
  chords  | C | Em | G | Em | Am | F | E | E7 |
  chords  | C | Em | G | Em | Am | E | Am | Am |
  flute   | G5:3 | G5:1.5 F#5:0.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:0.5 B4:1 |
  flute   | C5:2 A4:1 | A4:1.5 G#4:0.5 A4:1 | B4:2 G#4:1 | E4:3 |
  flute   | G5:3 | G5:1.5 F#5:0.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:0.5 B4:1 |
  flute   | C5:1.5 B4:0.5 A4:1 | G#4:1.5 F#4:0.5 G#4:1 | A4:3~ | A4:2 r:1 |
  guitar  arpwide
  strings pad
  bass    | waltz | waltz | waltz | waltz | waltz | waltz | walkup | waltz |
  bass    | waltz | waltz | waltz | waltz | waltz | waltz | waltz  | walkup |
  drums   | rest  | rest  | rest  | rest  | rest  | rest  | rest   | rest  |
  drums   | brush | brush | brush | brush | brush | brush | brush  | brushfill |

section Interlude
  dynamics mp..p
  chords  | Am | F  | G  | E7 |
  guitar  arp
  strings pad
  bass    waltz
  flute   | E5:3 | C5:3 | D5:1.5 C5:0.5 B4:1 | G#4:2 A4:1 |
  drums   | bell | rest | bell | rest |

section Verse2 like Verse
  dynamics mf
  strings pad
  drums   brush
  guitar  arpwide

section Chorus2 like Chorus
  dynamics mf..f
  drums   | brush | brush | brush | brush | brush | brush | brush | brushfill |
  drums   | brush | brush | brush | brush | brush | brush | brush | brush |

section Ending
  dynamics mf..pp
  chords  | F | E7 | Am | Am |
  flute   | A4:1.5 B4:0.5 C5:1 | B4:2 G#4:1 | A4:3~ | A4:3 |
  guitar  | arp | arp | strum | rest |
  strings | pad | pad | pad   | pad  |
  bass    | waltz | waltz | root  | rest |
  drums   | brush | brush | bell | rest |

form Intro Verse Chorus Interlude Chorus2 Ending
