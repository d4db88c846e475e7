// How the loops of a tween or sequence follow one another.
#pragma once

// From the start again, backwards, or from where the previous loop ended (tweens only; a sequence
// treats Incremental as Restart).
enum class LoopType { Restart, Yoyo, Incremental };
