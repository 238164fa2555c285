// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "registration/program_registration.h"

#include <QString>

#include <memory>

class PreferenceStore;
class UpdateLink;

// What the application owns besides its window: the one preference store, and
// the two services that use it, the update link and program registration. The
// window and its page are handed these; they make none of their own.
class ApplicationServices
{
public:
    // The store on `preferencesFile`; registration built with `options` (the
    // production values unless a test points them at a local endpoint).
    explicit ApplicationServices(ProgramRegistrationOptions options = {}, const QString &preferencesFile = {});
    Q_DISABLE_COPY_MOVE(ApplicationServices)
    ~ApplicationServices();

    const std::shared_ptr<PreferenceStore> &store() const { return m_store; }
    UpdateLink &updateLink() const { return *m_updateLink; }
    ProgramRegistration &registration() const { return *m_registration; }

private:
    std::shared_ptr<PreferenceStore> m_store;
    std::unique_ptr<UpdateLink> m_updateLink;
    std::unique_ptr<ProgramRegistration> m_registration;
};
