#pragma once
// The highlighter image list: icon 0 is a document without highlighter, the others are the
// languages' icons (several languages share one). The tab icons are built over it.
#include "ui/uImageList.h"

inline constexpr int HighlighterImageCount = 26;
TImageList BuildHighlighterImageList();
