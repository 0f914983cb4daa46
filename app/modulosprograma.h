#pragma once
// The report module and the two data modules, created after the main window
// in the program's start-up order, and pointed at by RM, DM and DM2 while they
// live.
#include <memory>

class InterfaceUsuario;
class TDM;
class TDM2;
class TRM;

class ModulosPrograma {
public:
    explicit ModulosPrograma(InterfaceUsuario &ui);
    ~ModulosPrograma();
    ModulosPrograma(const ModulosPrograma &) = delete;
    ModulosPrograma &operator=(const ModulosPrograma &) = delete;

private:
    std::unique_ptr<TRM> m_rm;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TDM2> m_dm2;
};
