# In the Hall of the Mountain King: dark. The theme creeps in on bassoon over pizzicato strings,
# climbs a fifth, and comes back heavier each time, with horns, brass, timpani and drums.
title   Mountain King
source  "In the Hall of the Mountain King" from Peer Gynt, Edvard Grieg, 1875 (public domain)
mood    dark
tempo   100
time    4/4
key     B minor

part bassoon melody  program bassoon            volume 112 pan -8  reverb 55
part horns   melody  program french-horn        volume 92  pan 16  reverb 70 transpose 12
part brass   melody  program brass-section      volume 84  pan -16 reverb 60 transpose 12
part pizz    harmony program pizzicato-strings  volume 96  pan 24  reverb 60 range B3-D5
part strings harmony program tremolo-strings    volume 66  pan -24 reverb 80 range F#3-F#5
part bass    bass    program acoustic-bass      volume 104 reverb 30
part timpani bass    program timpani            volume 96  reverb 70 range F#2-F#4
part drums   drums   kit room                   volume 88  reverb 45

# Eighth-note steps: chords off the beat, bass on it, both short.
pattern harmony stab   . x . x . x . x
pattern harmony hit    x . . .
pattern bass    creep  1 . 1 . 1 . 1 .
pattern bass    drive  1 1 1 1 1 1 5 5
pattern bass    boom   1 . . . 1 . . .
pattern bass    roll   1 . . . 1 . 1 1

pattern drums heart
  kick    x . . . . . . . x . . . . . . .
pattern drums creep
  kick    x . . . . . . . x . . . . . . .
  rim     . . . . x . . . . . . . x . . .
  hat     o . o . o . o . o . o . o . o .
pattern drums march
  kick    x . . . . . . . x . . . . . . .
  snare   . . . . x . . . . . . . x . . .
  hat     x . x . x . x . x . x . x . x .
pattern drums gallop
  kick    x . . x x . . . x . . x x . . .
  snare   . . . . x . . . . . . . x . . .
  hat     x . x x x . x x x . x x x . x x
pattern drums gallopc
  crash   x . . . . . . . . . . . . . . .
  kick    x . . x x . . . x . . x x . . .
  snare   . . . . x . . . . . . . x . . .
  hat     . . x x x . x x x . x x x . x x
pattern drums fill
  kick    x . . . . . . . x . . . . . . .
  snare   . . . . x . . . x . x . x x x x
  tom1    . . . . . . . . . . . . . . . .
  floor   . . . . . . . . . x . x . . . .
pattern drums hit
  crash   X . . .
  kick    X . . .

section Intro
  dynamics pp..p
  chords  | Bm | F# |
  bass    creep
  drums   heart
  chart   bass drums

section A1
  dynamics p
  chords  | Bm | C#:2 C:2 | Bm | D | Bm | C#:2 C:2 | Bm | D |
  bassoon | B3:0.5 C#4 D4 E4 F#4 D4 F#4:1 | F4:0.5 C#4 F4:1 E4:0.5 C4 E4:1 |
  bassoon | B3:0.5 C#4 D4 E4 F#4 D4 F#4 B4 | A4:0.5 F#4 D4 F#4 A4:2 |
  bassoon | B3:0.5 C#4 D4 E4 F#4 D4 F#4:1 | F4:0.5 C#4 F4:1 E4:0.5 C4 E4:1 |
  bassoon | B3:0.5 C#4 D4 E4 F#4 D4 F#4 B4 | A4:0.5 F#4 D4 F#4 A4:2 |
  pizz    stab
  bass    creep
  drums   heart

section A2 like A1
  dynamics mp
  transpose 7
  strings pad
  drums   creep

section A3 like A1
  dynamics mf
  horns   like bassoon
  strings pad
  drums   | march | march | march | march | march | march | march | fill |
  timpani | boom | rest | boom | rest | boom | rest | boom | roll |

section A4 like A3
  dynamics f
  transpose 7
  brass   like bassoon
  bass    drive
  drums   | gallopc | gallop | gallop | gallop | gallopc | gallop | gallop | fill |

section A5 like A4
  dynamics ff
  transpose 0
  timpani | boom | boom | boom | boom | boom | boom | boom | roll |

section Ending
  dynamics ff
  chords  | Bm:1 N.C.:1 F#:1 N.C.:1 | Bm:1 N.C.:3 |
  bassoon | B3:1' r:1 F#3:1' r:1 | B2:1> r:3 |
  horns   like bassoon
  brass   like bassoon
  pizz    hit
  strings hit
  bass    | creep | boom |
  timpani | creep | boom |
  drums   | hit | hit |

form Intro A1 A2 A3 A4 A5 Ending
