// The registry of a fuzz target: hives in a folder of the scratch folder
// (QV_REGISTRY_DIR), emptied between inputs so that each input starts from
// the same registry.
#pragma once

namespace fuzzing {

// Points the registry store at the scratch folder; call before anything
// opens a hive.
void UseScratchRegistry();

// Deletes every key and value of every hive.
void WipeRegistry();

// True when no hive holds a key or value.
bool RegistryEmpty();

}  // namespace fuzzing
