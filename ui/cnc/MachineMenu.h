#pragma once

#include "cnc/InterpreterOptions.h"

#include <QObject>

#include <vector>

class FormSettings;
class QAction;
class QMenu;

// The "Maschine" menu: the dialect as radio items and the options a run
// reads, each a check item. Every choice re-runs the program (changed()).
class MachineMenu : public QObject {
    Q_OBJECT
public:
    explicit MachineMenu(QMenu* menu);

    // The menu's choices written over options.
    void applyTo(InterpreterOptions& options) const;
    Dialect dialect() const;
    void setDialect(Dialect dialect);
    // The German caption of the checked dialect item ("ESSI Code").
    QString dialectCaption() const;
    bool diameterMode() const;
    bool squareBracketComments() const;
    bool absoluteArcCenters() const;

    // The item of that object name ("Mill", "Haas", ...), or nullptr.
    QAction* item(const char* objectName) const;
    void addStoredItems(FormSettings& stored) const;

signals:
    void changed();

private:
    bool checked(const char* objectName) const;

    std::vector<QAction*> items_;
};
