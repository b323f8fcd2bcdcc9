/*
 * Walks the TI, DTI and TS paths in turn, deleting each non-empty one.
 */
#include "output/delete_data_files.h"

#include "platform/platform.h"

void DeleteDataFiles(const TRunValues& run) {
  for (const std::string* path : {&run.TIPath, &run.DTIPath, &run.TSPath}) {
    if (!path->empty()) TryDeleteFile(*path);
  }
}
