#include "platform/widgets/colour_scheme.h"

// Qt's Linux styles take their colours from the desktop's theme: nothing to
// choose here.
void FollowColourScheme() {}
