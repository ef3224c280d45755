# Minuet in G: playful. Clarinet with a xylophone on its heels, oom-pah-pah pizzicato and
# bassoon, woodblocks ticking; a drum break before the tune comes back.
title   Minuet in G
source  Minuet in G major, BWV Anh. 114, Christian Petzold, about 1725 (public domain)
mood    playful
tempo   160
time    3/4
key     G major

part clarinet melody  program clarinet           volume 104 pan -12 reverb 45
part xylo     melody  program xylophone          volume 84  pan 22  reverb 45 transpose 12
part pizz     harmony program pizzicato-strings  volume 90  pan 30  reverb 50 range D4-D5
part bassoon  bass    program bassoon            volume 96  pan -20 reverb 40 range G1-G3
part bass     bass    program acoustic-bass      volume 78  reverb 25
part drums    drums   kit standard               volume 84  reverb 35

# Eighth-note steps: oom on one, pah pah on two and three.
pattern harmony pah    . . x . x .
pattern harmony pahs   . . x x x .
pattern harmony ring   x - - - - -
pattern bass    oom    1 . . . . .
pattern bass    oom5   5 . . . . .
pattern bass    walk   1 . 3 . 5 .
pattern bass    hold   1 - - - - -

pattern drums tick
  block   x . . . . .
  block2  . . x . x .
pattern drums tock
  kick    x . . . . .
  block   . . x . . .
  block2  . . . . x .
  shaker  x x x x x x
pattern drums skip
  kick    x . . . . .
  rim     . . x . x .
  shaker  x x x x x x
pattern drums skipc
  crash   x . . . . .
  kick    x . . . . .
  rim     . . x . x .
  tamb    . . x . x .
pattern drums turn
  kick    x . . . . .
  tom1    . . x x . .
  tom3    . . . . x x
pattern drums breakA
  kick    x . . . x .
  snare   . . x . . .
  block   x . x . x .
  cowbell . . . x . .
pattern drums breakB
  kick    x . . . x .
  snare   . . x . x x
  block2  x . . . . .
pattern drums hit
  crash   X . .
  kick    X . .

section Intro
  dynamics mp..mf
  chords  | G | D7 | G | D7 |
  pizz    pah
  bassoon | oom | oom5 | oom | oom5 |
  drums   | tick | tick | tick | turn |

section A
  dynamics mf
  chords  | G | G/B | C | G/B | Am | G | D | D |
  chords  | G | G/B | C | G/B | Am | G | D7 | G |
  clarinet | D5:1 G4:0.5 A4 B4 C5 | D5:1 G4 G4 | E5:1 C5:0.5 D5 E5 F#5 | G5:1 G4 G4 |
  clarinet | C5:1 D5:0.5 C5 B4 A4 | B4:1 C5:0.5 B4 A4 G4 | F#4:1 G4:0.5 A4 B4 G4 | A4:3 |
  clarinet | D5:1 G4:0.5 A4 B4 C5 | D5:1 G4 G4 | E5:1 C5:0.5 D5 E5 F#5 | G5:1 G4 G4 |
  clarinet | C5:1 D5:0.5 C5 B4 A4 | B4:1 C5:0.5 B4 A4 G4 | A4:1 B4:0.5 A4 G4 F#4 | G4:3 |
  pizz     pah
  bassoon  | oom | oom | oom | oom | oom | oom | oom5 | walk |
  bassoon  | oom | oom | oom | oom | oom | oom | oom5 | oom  |
  drums    | tock | tock | tock | tock | tock | tock | tock | turn |
  drums    | tock | tock | tock | tock | tock | tock | tock | tock |

section B
  dynamics mp..mf
  chords  | G | D | Em | A7 | A | Em:1 D:1 A7:1 | D:1 A7:2 | D |
  chords  | G | C | G/B | D7 | G | C:1 G:1 Am:1 | G:2 D7:1 | G |
  clarinet | B5:1 G5:0.5 A5 B5 G5 | A5:1 D5:0.5 E5 F#5 D5 | G5:1 E5:0.5 F#5 G5 D5 | C#5:1 B4:0.5 C#5 A4:1 |
  clarinet | A4:0.5 B4 C#5 D5 E5 F#5 | G5:1 F#5 E5 | F#5:1 A4 C#5 | D5:3 |
  clarinet | D5:1 G4:0.5 F#4 G4:1 | E5:1 G4:0.5 F#4 G4:1 | D5:1 C5 B4 | A4:0.5 G4 F#4 G4 A4:1 |
  clarinet | D4:0.5 E4 F#4 G4 A4 B4 | C5:1 B4 A4 | B4:0.5 D5 G4:1 F#4 | G4:3 |
  pizz     pahs
  bassoon  oom
  bass     | rest | rest | rest | rest | rest | rest | rest | rest |
  bass     | oom  | oom  | oom  | oom  | oom  | oom  | oom  | oom  |
  drums    | skip | skip | skip | skip | skip | skip | skip | turn |
  drums    | skip | skip | skip | skip | skip | skip | skip | skip |

section Break
  dynamics mf..f
  chords  | G | G | D7 | D7 | G | G | D7 | D7 |
  pizz     | rest | rest | pah | pah | rest | rest | pah | pah |
  bassoon  | oom | oom | oom5 | oom5 | oom | oom | oom5 | walk |
  drums    | breakA | breakB | breakA | breakB | breakA | breakB | breakA | turn |
  chart    drums bassoon

section A2 like A
  dynamics f
  xylo     like clarinet
  bass     oom
  drums    | skipc | skip | skip | skip | skip | skip | skip | turn |
  drums    | skipc | skip | skip | skip | skip | skip | skip | skip |

section B2 like B
  dynamics f
  xylo     like clarinet
  bass     oom

section Ending
  dynamics f..mf
  chords   | C | D7 | G | G |
  clarinet | E5:1 C5 A4 | F#5:1 D5 A4 | G5:1 r:2 | G4:3 |
  xylo     like clarinet
  pizz     | pah | pah | rest | ring |
  bassoon  | oom | oom5 | oom | hold |
  bass     | oom | oom | oom | hold |
  drums    | skip | turn | hit | rest |

form Intro A B Break A2 B2 Ending
