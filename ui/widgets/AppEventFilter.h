#pragma once

#include <QCoreApplication>
#include <QPointer>

// Installs one filter of a kind on the application's events: a second call
// returns the filter already there. The application owns it; deleting it
// ends the filtering.
template <class Filter> QObject* installAppEventFilter()
{
    static QPointer<Filter> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (!installed) {
        installed = new Filter(app);
        app->installEventFilter(installed);
    }
    return installed;
}
