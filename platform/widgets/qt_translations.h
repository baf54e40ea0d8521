#pragma once

class QCoreApplication;

// Installs the translation of Qt's own texts (an edit box's context menu,
// the standard buttons) for the desktop's language, when Qt's translations
// for it are installed; English and the C locale need none. The translator
// belongs to `application`.
void LoadQtTranslations(QCoreApplication* application);
