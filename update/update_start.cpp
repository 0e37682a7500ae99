#include "update/update_start.h"

#include "forms/message_box.h"

#include <QDir>

Start_Result Run_Updater(QWidget* parent, const QString& program, const QStringList& arguments)
{
    const Start_Result result = Start_Program(program, arguments);
    if (result.status == Start_Status::Not_Started)
        Error_Box(parent, QStringLiteral("The program cannot be started:\n%1\n%2").arg(QDir::toNativeSeparators(program), result.error));
    return result;
}
