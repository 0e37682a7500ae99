/*
 * Checks a test's list against the model table: each code of All_Models is counted in the list,
 * each listed code is looked up with Model_Index, and every missing, repeated or unknown code is
 * named in the failure.
 */
#include "tests/support/every_model.h"

#include "ground/model_codes.h"

#include <QStringList>

namespace {
QString Joined(const QList<int>& models)
{
    QStringList s;
    for (int m : models)
        s << QString::number(m);
    return s.join(QStringLiteral(", "));
}
} // namespace

testing::AssertionResult Lists_Every_Model(const QList<int>& models, Listed listed)
{
    QList<int> missing, twice, unknown;
    for (int m : All_Models) {
        const qsizetype n = models.count(m);
        // With Listed::Once_Or_More a repeated code passes; only a count of 0 fails.
        if (n == 0)
            missing << m;
        else if (n > 1 && listed == Listed::Once)
            twice << m;
    }
    for (int m : models) {
        // A code that is no model is named once, however often it is listed.
        if (Model_Index(m) < 0 && !unknown.contains(m))
            unknown << m;
    }
    if (missing.isEmpty() && twice.isEmpty() && unknown.isEmpty())
        return testing::AssertionSuccess();
    testing::AssertionResult r = testing::AssertionFailure();
    r << "the list is not the models of the model table:";
    if (!missing.isEmpty())
        r << " missing " << Joined(missing).toStdString() << ';';
    if (!twice.isEmpty())
        r << " listed more than once " << Joined(twice).toStdString() << ';';
    if (!unknown.isEmpty())
        r << " no model " << Joined(unknown).toStdString() << ';';
    return r;
}
