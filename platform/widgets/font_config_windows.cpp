#include "platform/widgets/font_config.h"

// Qt reads the fonts of Windows from the system itself (GDI and
// DirectWrite), which keeps them loaded for every program: nothing to read
// ahead.
void LoadFontConfiguration() {}
