#include "ui/app/DialogProvider.h"

#include <QDialog>

namespace talvero {

int DialogProvider::exec(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace talvero
