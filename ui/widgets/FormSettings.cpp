/*
 * Keeps a window's geometry and its registered control values under one section of the settings
 * store. add only records a property name and a control. restore writes each stored value into its
 * control, and save reads every control back and ends with the store's sync. Both pick the value
 * type by testing the control's class in the same order. Controls are held by QPointer, so one
 * already deleted is skipped.
 */
#include "ui/widgets/FormSettings.h"

#include "frame/SettingsStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QWidget>

FormSettings::FormSettings(SettingsStore& store, QString section, QWidget* window)
    : store_(store), section_(std::move(section)), window_(window)
{
}

void FormSettings::add(const QString& property, QObject* control) { entries_.push_back({property, control}); }

void FormSettings::restore()
{
    if (window_) {
        // An empty value means nothing has been stored yet, so the window keeps its own geometry.
        const QByteArray geometry = store_.value(section_, QStringLiteral("Geometry")).toByteArray();
        if (!geometry.isEmpty())
            window_->restoreGeometry(geometry);
    }
    for (const Entry& e : entries_) {
        // A property not yet stored leaves the control's current value, so a first start shows the
        // defaults.
        if (!e.control || !store_.contains(section_, e.property))
            continue;
        const QVariant v = store_.value(section_, e.property);
        // QAbstractButton covers check boxes and radio buttons. QAction is no widget and needs its
        // own case.
        if (auto* b = qobject_cast<QAbstractButton*>(e.control))
            b->setChecked(v.toBool());
        else if (auto* a = qobject_cast<QAction*>(e.control))
            a->setChecked(v.toBool());
        else if (auto* s = qobject_cast<QSpinBox*>(e.control))
            s->setValue(v.toInt());
        else if (auto* d = qobject_cast<QDoubleSpinBox*>(e.control))
            d->setValue(v.toDouble());
        else if (auto* l = qobject_cast<QLineEdit*>(e.control))
            l->setText(v.toString());
        else if (auto* t = qobject_cast<QPlainTextEdit*>(e.control))
            t->setPlainText(v.toString());
        else if (auto* c = qobject_cast<QComboBox*>(e.control)) {
            const int index = v.toInt();
            // A stored index outside the combo's items is ignored. For example, 5 in a combo of 3
            // items leaves the current choice.
            if (index >= 0 && index < c->count())
                c->setCurrentIndex(index);
        }
    }
}

void FormSettings::save()
{
    if (window_)
        store_.setValue(section_, QStringLiteral("Geometry"), window_->saveGeometry());
    for (const Entry& e : entries_) {
        if (!e.control)
            continue;
        QVariant v;
        if (auto* b = qobject_cast<QAbstractButton*>(e.control))
            v = b->isChecked();
        else if (auto* a = qobject_cast<QAction*>(e.control))
            v = a->isChecked();
        else if (auto* s = qobject_cast<QSpinBox*>(e.control))
            v = s->value();
        else if (auto* d = qobject_cast<QDoubleSpinBox*>(e.control))
            v = d->value();
        else if (auto* l = qobject_cast<QLineEdit*>(e.control))
            v = l->text();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(e.control))
            v = t->toPlainText();
        else if (auto* c = qobject_cast<QComboBox*>(e.control))
            v = c->currentIndex();
        // A control of none of these classes leaves the QVariant invalid, and nothing is written
        // for it.
        if (v.isValid())
            store_.setValue(section_, e.property, v);
    }
    store_.sync();
}
