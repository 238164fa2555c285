// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "application_services.h"

#include "services/update_link.h"
#include "store/preference_store.h"

// An empty path selects the store's default file. Members are built in declaration order, so
// m_store exists before both services receive it.
ApplicationServices::ApplicationServices(ProgramRegistrationOptions options, const QString &preferencesFile)
    : m_store(std::make_shared<PreferenceStore>(preferencesFile.isEmpty() ? PreferenceStore::defaultFilePath()
                                                                          : preferencesFile))
    , m_updateLink(std::make_unique<UpdateLink>(m_store))
    , m_registration(std::make_unique<ProgramRegistration>(m_store, std::move(options)))
{ }

// Defaulted here, where the forward-declared types are complete, because the unique_ptr members
// need them complete to delete.
ApplicationServices::~ApplicationServices() = default;
