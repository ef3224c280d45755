# Ode to Joy: happy. Trumpet over strummed steel guitar, bouncing bass and a pop beat; the
# glockenspiel joins the second time, a bridge of our own in B minor, then the last theme a tone
# higher.
title   Ode to Joy
source  "Ode to Joy" from the Ninth Symphony, Ludwig van Beethoven, 1824 (public domain); bridge our own
mood    happy
tempo   120
time    4/4
key     D major

part trumpet melody  program trumpet                volume 100 pan 0   reverb 50
part glock   melody  program glockenspiel           volume 66  pan 20  reverb 60
part guitar  harmony program acoustic-guitar-steel  volume 86  pan -30 reverb 40 range E3-E5
part piano   harmony program electric-piano-1       volume 72  pan 26  reverb 50 range C4-C6
part bass    bass    program electric-bass-finger   volume 100 reverb 20
part drums   drums   kit standard                   volume 92  reverb 30

# Eighth-note steps.
pattern harmony strum  x . x x . x x .
pattern harmony comp   . . x . . . x .
pattern harmony ring   x - - - - - - -
pattern harmony arp    1 2 3 4 1 2 3 4
pattern bass    bounce 1 - . 1 5 - . 5
pattern bass    walk   1 - . 1 3 - 5 -
pattern bass    hold   1 - - - - - - -

pattern drums count
  hat     x . . . x . . . x . . . x . . .
pattern drums pop
  kick    x . . . . . x . x . . . . . . .
  snare   . . . . x . . . . . . . x . . .
  hat     x . x . x . x . x . x . x . x .
pattern drums popc
  crash   x . . . . . . . . . . . . . . .
  kick    x . . . . . x . x . . . . . . .
  snare   . . . . x . . . . . . . x . . .
  hat     . . x . x . x . x . x . x . x .
pattern drums poptamb
  kick    x . . . . . x . x . . . . . . .
  snare   . . . . x . . . . . . . x . . .
  hat     x . x . x . x . x . x . x . x o
  tamb    . . . . x . . . . . . . x . . .
pattern drums fill
  kick    x . . . . . . . x . . . . . . .
  snare   . . . . x . . . x . x . x x x x
  hat     x . x . x . x . . . . . . . . .
pattern drums clap
  kick    x . . . x . . . x . . . x . . .
  clap    . . . . x . . . . . . . x . . .
  hat     . . x . . . x . . . x . . . x .
pattern drums hit
  crash   X . . .
  kick    X . . .

section Intro
  dynamics mp..mf
  chords  | D | G | Em | A7 |
  guitar  strum
  bass    | rest | rest | bounce | bounce |
  drums   | count | count | pop | fill |

section Theme
  dynamics mf
  chords  | D | A | Bm | A | D | A | Bm | A:2 D:2 |
  chords  | A:2 D:2 | A:2 D:2 | A:2 Bm:2 | G:2 A7:2 | D | A | Bm | A:2 D:2 |
  trumpet | F#5 F#5 G5 A5 | A5 G5 F#5 E5 | D5 D5 E5 F#5 | F#5:1.5 E5:0.5 E5:2 |
  trumpet | F#5:1 F#5 G5 A5 | A5 G5 F#5 E5 | D5 D5 E5 F#5 | E5:1.5 D5:0.5 D5:2 |
  trumpet | E5:1 E5 F#5 D5 | E5:1 F#5:0.5 G5 F#5:1 D5 | E5:1 F#5:0.5 G5 F#5:1 E5 | D5:1 E5 A4:2 |
  trumpet | F#5:1 F#5 G5 A5 | A5 G5 F#5 E5 | D5 D5 E5 F#5 | E5:1.5 D5:0.5 D5:2 |
  guitar  strum
  bass    | bounce | bounce | bounce | bounce | bounce | bounce | bounce | walk |
  bass    | bounce | bounce | bounce | walk   | bounce | bounce | bounce | walk |
  drums   | pop | pop | pop | pop | pop | pop | pop | pop |
  drums   | pop | pop | pop | pop | pop | pop | pop | fill |

section Theme2 like Theme
  dynamics f
  glock   like trumpet
  piano   comp
  drums   | popc | pop | pop | pop | pop | pop | pop | fill |
  drums   | popc | pop | pop | pop | pop | pop | pop | fill |

section Bridge
  dynamics mp..f
  chords  | Bm | F#m | G | D | Em | Bm | A | A |
  trumpet | B4:1 D5:0.5 C#5 D5:1 F#5 | C#5:2 A4 | G4:1 B4:0.5 A4 B4:1 D5 | A4:4 |
  trumpet | E4:1 G4:0.5 F#4 G4:1 B4 | F#4:2 D4 | C#4:1 E4 A4 C#5 | G5:1 F#5 E5:2 |
  guitar  arp
  piano   comp
  bass    walk
  drums   | clap | clap | clap | clap | clap | clap | clap | fill |

section Theme3 like Theme2
  dynamics ff
  transpose 2
  drums   | popc | poptamb | poptamb | poptamb | poptamb | poptamb | poptamb | fill |
  drums   | popc | poptamb | poptamb | poptamb | poptamb | poptamb | poptamb | fill |

section Ending
  dynamics ff..f
  transpose 2
  chords  | G:2 A:2 | D |
  trumpet | D5:1 E5 F#5 E5 | D5:4 |
  glock   like trumpet
  guitar  | strum | ring |
  piano   | comp  | ring |
  bass    | bounce | hold |
  drums   | fill | hit |

form Intro Theme Theme2 Bridge Theme3 Ending
