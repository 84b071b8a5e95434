#pragma once
// Acting on a modal dialog a command is about to show: the dialog's own event loop runs the action.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal dialog of type T as soon as it is shown (for at most half a minute).
template <class T>
void WhenModal(std::function<void(T &)> act)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog && clock->elapsed() < 30000) return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (dialog) act(*dialog);
    });
    timer->start();
}
