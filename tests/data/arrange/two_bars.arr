# Two bars for the render test: every kind of part, a loud final chord.
title  Two Bars
tempo  120
time   4/4
part lead  melody  program trumpet
part keys  harmony program acoustic-grand-piano
part bass  bass    program acoustic-bass
part drums drums   kit standard
pattern harmony comp x - x -
pattern drums beat
  kick  x . . . x . . .
  snare . . x . . . x .
  hat   x x x x x x x x
section S
  dynamics f
  chords | C | G7:2 C:2 |
  lead   | E5 D5 C5 D5 | E5:2 C5:2 |
  keys   comp
  bass   root
  drums  beat
form S
