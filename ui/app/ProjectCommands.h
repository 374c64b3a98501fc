#pragma once

#include "project/ProjectFile.h"

#include <QObject>

class MainWindow;
struct AppContext;

// "Projekt speichern unter..." and "Projekt öffnen...": the main window's
// pages read into a project and a checked project applied to them. Fields of
// a page the window does not have yet are kept as they were read, so a
// project passes through unchanged.
class ProjectCommands : public QObject {
    Q_OBJECT
public:
    ProjectCommands(AppContext& context, MainWindow& window);

    project::ProjectState gather() const;
    void apply(const project::ProjectState& state);

    // With a message on failure; nothing is applied from a file refused.
    bool saveTo(const QString& path);
    bool openFrom(const QString& path);

    void saveAs();
    void open();

protected:
    virtual QString chooseFile(bool save);

private:
    AppContext& context_;
    MainWindow& window_;
    project::ProjectState kept_;
    QString lastFolder_;
};
