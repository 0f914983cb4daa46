#pragma once
// Waiting for another process to reach a state: polled every 20 ms.
#include <functional>

// True once `condicao` holds; false when `ms` pass first.
bool Espera(const std::function<bool()> &condicao, int ms);
