/*
 * Creates the report module, then the main and second data modules, pointing RM, DM and DM2 at
 * each as it is made, and clears those pointers on destruction.
 */
#include "app/modulosprograma.h"
#include "config/interfaceusuario.h"
#include "data/udm.h"
#include "data/udm2.h"
#include "reports/urm.h"

ModulosPrograma::ModulosPrograma(InterfaceUsuario &ui)
{
    m_rm = std::make_unique<TRM>(ui);
    RM = m_rm.get();
    m_dm = std::make_unique<TDM>(ui);
    DM = m_dm.get();
    ExecutaComando(ui, [this] { m_dm->DataModuleCreate(); });
    m_dm2 = std::make_unique<TDM2>();
    DM2 = m_dm2.get();
    ExecutaComando(ui, [this] { m_dm2->DataModuleCreate(); });
    m_rm->LigaDados(*m_dm);
}

ModulosPrograma::~ModulosPrograma()
{
    // Cleared before the members destroy the modules, so the pointers never refer to a destroyed
    // module.
    DM2 = nullptr;
    DM = nullptr;
    RM = nullptr;
}
