// Building a screen group out of a folder of Windows metafiles: each metafile becomes a screen
// whose page shows it as a PNG picture, and the screens are added to the screen group's flow.
#pragma once

#include <string>

#include "storage/filemanager.h"

// Makes one screen per metafile of `folder` (its "*.emf" files, or its "*.wmf" files when it has
// no EMF), shortest path first and then by name without regard to case, and puts them into the
// main line of the cached flow of `flow_id` in front of its last end. Each screen gets the
// picture rendered to fit the course's screen ("obj00001.png"), a copy of the metafile, the
// learning-control file `control_template` ("" means "frame.scn" in the program folder) and a
// page showing the picture, titled `letter` (a-z, A-Z, else 'S') and its number ("S01", "S02",
// ...). Progress goes to the progress window.
// False for an empty id or folder, a flow that can't be had, a folder without metafiles, and when
// a screen could not be made (a metafile that cannot be drawn is reported by name,
// ReportUndrawableMetafile in content/images/metafile.h): the import then stops there, the screens made so far stay on disk
// and the flow is left as it was. Otherwise the result of saving the flow.
bool ImportWmfScreens(FFileManagerC& cache, const std::string& flow_id, const std::string& folder, char letter,
                      const std::string& control_template = std::string());
