/*
 * Polls the condition every 20 ms until it holds or more than `ms` milliseconds have passed.
 */
#include "comum/espera.h"
#include <QElapsedTimer>
#include <QThread>

bool Espera(const std::function<bool()> &condicao, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condicao()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}
