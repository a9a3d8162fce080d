#pragma once

// Registers the audio component classes by name and the clip asset loader.
void RegisterAudioComponents();
