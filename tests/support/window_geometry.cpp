/*
 * Records windows' geometry as text and compares it. Control_Geometry walks the child widgets
 * depth first into lines "path x,y wxh", marking those not visible to the window " hidden".
 * Geometry_Record keeps a size and such lines per window name, in first-added order. Text and
 * From_Text write and read the record, and Differences_From compares windows and controls by path.
 * Check_Geometry_Record rewrites the record file or reports the differences from it.
 */
#include "tests/support/window_geometry.h"

#include <QFile>
#include <QHash>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
QString Size_Text(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

void Add_Controls(const QWidget* window, const QWidget* parent, const QString& path, QStringList& out)
{
    QHash<QString, int> unnamed;
    for (const QObject* o : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        QString name = w->objectName();
        if (name.isEmpty()) {
            const QString cls = QString::fromLatin1(w->metaObject()->className());
            // An unnamed widget gets its class and its rank among unnamed siblings of that class,
            // e.g. QLabel#0, QLabel#1; the count starts anew under each parent.
            name = QStringLiteral("%1#%2").arg(cls).arg(unnamed[cls]++);
        }
        const QString here = path.isEmpty() ? name : path + QLatin1Char('/') + name;
        const QRect g = w->geometry();
        QString line = QStringLiteral("%1 %2,%3 %4").arg(here).arg(g.x()).arg(g.y()).arg(Size_Text(g.size()));
        if (!w->isVisibleTo(window))
            line += QStringLiteral(" hidden");
        out << line;
        // Children of hidden controls are listed too.
        Add_Controls(window, w, here, out);
    }
}

// "path rest" split at the last two blanks before the geometry.
QString Path_Of(const QString& line)
{
    // Drops the " hidden" mark (7 characters); the last two blanks then part path, place and size,
    // so "Box/Ok 10,20 80x24" gives "Box/Ok".
    const QString bare = line.endsWith(QLatin1String(" hidden")) ? line.chopped(7) : line;
    const qsizetype size_at = bare.lastIndexOf(QLatin1Char(' '));
    const qsizetype place_at = bare.lastIndexOf(QLatin1Char(' '), size_at - 1);
    return bare.left(place_at);
}
// The geometry keeps any " hidden" mark, so a control that shows or hides counts as a change.
QString Geometry_Of(const QString& line) { return line.mid(Path_Of(line).size() + 1); }

const QString Window_Mark = QStringLiteral("window ");
} // namespace

QStringList Control_Geometry(const QWidget* window)
{
    QStringList out;
    Add_Controls(window, window, QString(), out);
    return out;
}

void Geometry_Record::Add(const QString& name, const QWidget* window)
{
    // A window added twice keeps its first place in the order with the later geometry.
    if (!windows_.contains(name))
        order_ << name;
    windows_[name] = {Size_Text(window->size()), Control_Geometry(window)};
}

QString Geometry_Record::Text() const
{
    QString text;
    for (const QString& name : order_) {
        const Window& w = windows_[name];
        text += Window_Mark + w.size + QLatin1Char(' ') + name + QLatin1Char('\n');
        for (const QString& c : w.controls)
            text += QLatin1String("  ") + c + QLatin1Char('\n');
    }
    return text;
}

Geometry_Record Geometry_Record::From_Text(const QString& text)
{
    Geometry_Record r;
    Window* current = nullptr;
    // Empty lines are skipped and control lines before the first window line are dropped;
    // trimmed() removes the two-blank indent.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(Window_Mark)) {
            const QString rest = line.mid(Window_Mark.size());
            // The size is the text up to the first blank after "window ", so the name may hold
            // blanks but the size may not.
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            const QString name = rest.mid(blank + 1);
            r.order_ << name;
            current = &r.windows_[name];
            current->size = rest.left(blank);
        } else if (current) {
            current->controls << line.trimmed();
        }
    }
    return r;
}

QString Geometry_Record::Differences_From(const Geometry_Record& expected) const
{
    QString out;
    // Recorded windows not visited come first, then each visited window in visiting order, as new,
    // or with its size and its new, moved or gone controls.
    for (const QString& name : expected.order_) {
        if (!windows_.contains(name))
            out += QStringLiteral("window %1: not shown\n").arg(name);
    }
    for (const QString& name : order_) {
        const Window& now = windows_[name];
        if (!expected.windows_.contains(name)) {
            out += QStringLiteral("window %1: new, not in the record\n").arg(name);
            continue;
        }
        const Window& before = expected.windows_[name];
        QString lines;
        if (now.size != before.size)
            lines += QStringLiteral("  window size %1 -> %2\n").arg(before.size, now.size);
        QHash<QString, QString> old_places;
        // When two recorded lines share a path, the later one is compared.
        for (const QString& c : before.controls)
            old_places.insert(Path_Of(c), Geometry_Of(c));
        QSet<QString> seen;
        for (const QString& c : now.controls) {
            const QString path = Path_Of(c);
            seen.insert(path);
            const auto it = old_places.constFind(path);
            if (it == old_places.constEnd())
                lines += QStringLiteral("  %1: new at %2\n").arg(path, Geometry_Of(c));
            else if (*it != Geometry_Of(c))
                lines += QStringLiteral("  %1: %2 -> %3\n").arg(path, *it, Geometry_Of(c));
        }
        for (const QString& c : before.controls) {
            if (!seen.contains(Path_Of(c)))
                lines += QStringLiteral("  %1: gone (was %2)\n").arg(Path_Of(c), Geometry_Of(c));
        }
        if (!lines.isEmpty())
            out += QStringLiteral("window %1:\n").arg(name) + lines;
    }
    return out;
}

void Check_Geometry_Record(const Geometry_Record& actual, const QString& file_name)
{
    ASSERT_FALSE(actual.Empty());
    const QString path = qEnvironmentVariable("PLEXAR_SOURCE_DIR") + QStringLiteral("/tests/data/") + file_name;
    // Any value of PLEXAR_WRITE_GEOMETRY, even an empty one, writes the record anew with no
    // comparison.
    if (qEnvironmentVariableIsSet("PLEXAR_WRITE_GEOMETRY")) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(actual.Text().toUtf8());
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no record " << path.toStdString()
                                             << " (run once with PLEXAR_WRITE_GEOMETRY=1 to write it)";
    const Geometry_Record expected = Geometry_Record::From_Text(QString::fromUtf8(f.readAll()));
    const QString differences = actual.Differences_From(expected);
    EXPECT_TRUE(differences.isEmpty()) << "windows that differ from " << path.toStdString()
                                       << " (window: old -> new, x,y wxh):\n"
                                       << differences.toStdString();
}
