#pragma once

#include "importer/PupilImport.h"

namespace markora {

// The window of the pupil import: the program's wizard, or a test's stand-in.
class ImportDialogs
{
public:
    virtual ~ImportDialogs() = default;
    // Shows the import wizard, which imports through `runner`; returns when it closes.
    virtual void importPupils(const PupilImporter::Runner& runner) = 0;
};

} // namespace markora
