# Drunken Sailor: driving. A sea shanty as folk rock: fiddle and accordion over chugging power
# chords, a pick bass in eighths and a four-on-the-floor kick; the last choruses a tone higher.
title   Drunken Sailor
source  "Drunken Sailor", sea shanty (traditional, public domain)
mood    driving
tempo   140
time    4/4
key     D minor

part fiddle    melody  program fiddle                volume 104 pan -10 reverb 45
part accordion melody  program accordion             volume 82  pan 18  reverb 45
part guitar    harmony program distortion-guitar     volume 74  pan -28 reverb 30 voicing power range C3-C5
part organ     harmony program rock-organ            volume 58  pan 28  reverb 40 range D4-D6
part bass      bass    program electric-bass-pick    volume 104 reverb 15
part drums     drums   kit power                     volume 96  reverb 30

# Eighth-note steps.
pattern harmony chug   x x x x x x x x
pattern harmony push   x - - x - - x -
pattern harmony hold   x - - - - - - -
pattern harmony stab   x . . . . . . .
pattern bass    drive  1 1 1 1 1 1 8 5
pattern bass    eights 1 1 1 1 1 1 1 1
pattern bass    pedal  1 . . 1 . . 1 .
pattern bass    stab   1 . . . . . . .

pattern drums floor
  kick    x . . . x . . . x . . . x . . .
  hat     x . x . x . x . x . x . x . x .
pattern drums rock
  kick    x . . . x . . . x . . . x . . .
  snare   . . . . x . . . . . . . x . . .
  hat     x . x . x . x . x . x . x . x .
pattern drums rockc
  crash   x . . . . . . . . . . . . . . .
  kick    x . . . x . . . x . . . x . . .
  snare   . . . . x . . . . . . . x . . .
  hat     . . x . x . x . x . x . x . x .
pattern drums gallop
  kick    x . x . x . x x x . x . x . x x
  snare   . . . . x . . . . . . . x . . .
  openhat . . x . . . x . . . x . . . x .
  hat     x . . . x . . . x . . . x . . .
pattern drums gallopc
  crash   x . . . . . . . . . . . . . . .
  kick    x . x . x . x x x . x . x . x x
  snare   . . . . x . . . . . . . x . . .
  openhat . . x . . . x . . . x . . . x .
pattern drums fill
  kick    x . . . . . . . x . . . . . . .
  snare   . . . . x . . . x x . . x x x x
  tom1    . . . . . . . . . . x . . . . .
  floor   . . . . . . . . . . . x . . . .
pattern drums break
  kick    x . . x . . x . . . x . x . . .
  snare   . . . . x . . . . . . . x . . x
  hat     x x x x x x x x x x x x x x x x
pattern drums hit
  crash   X . . .
  kick    X . . .

section Intro
  dynamics mf..f
  chords  | Dm | Dm | C | Dm |
  guitar  | rest | rest | chug | chug |
  bass    | eights | eights | drive | drive |
  drums   | floor | floor | rock | fill |

section Verse
  dynamics mf
  chords  | Dm | Dm | C | C | Dm | Dm | C | Dm |
  fiddle  | A4:1 A4:0.5 A4 A4:1 A4:0.5 A4 | A4:1 D4 F4 A4 | G4:1 G4:0.5 G4 G4:1 G4:0.5 G4 | G4:1 C4 E4 G4 |
  fiddle  | A4:1 A4:0.5 A4 A4:1 A4:0.5 A4 | A4:1 B4 C5 D5 | C5:1 A4 G4 E4 | D4:2 D4:2 |
  guitar  chug
  bass    drive
  drums   | rockc | rock | rock | rock | rock | rock | rock | fill |

section Chorus
  dynamics f
  chords  | Dm | Dm | C | C | Dm | Dm | C | Dm |
  fiddle  | A4:2 A4:2 | A4:1 D4 F4 A4 | G4:2 G4:2 | G4:1 C4 E4 G4 |
  fiddle  | A4:2 A4:2 | A4:1 B4 C5 D5 | C5:1 A4 G4 E4 | D4:2 D4:2 |
  accordion like fiddle
  guitar  push
  organ   hold
  bass    drive
  drums   | gallopc | gallop | gallop | gallop | gallop | gallop | gallop | fill |

section Verse2 like Verse
  dynamics f
  organ   hold
  accordion like fiddle

section Break
  dynamics mf..ff
  chords  | Dm | Dm | C | C |
  guitar  | stab | stab | chug | chug |
  bass    | pedal | pedal | eights | eights |
  drums   | break | break | break | fill |
  chart   drums bass

section Chorus3 like Chorus
  dynamics ff
  transpose 2

section Ending
  dynamics ff
  transpose 2
  chords  | Dm:1 N.C.:1 Dm:1 N.C.:1 | Dm:1 N.C.:3 |
  fiddle  | D5:1' r:1 D5:1' r:1 | D4:1> r:3 |
  accordion like fiddle
  guitar  | stab | stab |
  organ   | stab | stab |
  bass    | stab | stab |
  drums   | hit | hit |

form Intro Verse Chorus Verse2 Chorus Break Chorus3 Chorus3 Ending
