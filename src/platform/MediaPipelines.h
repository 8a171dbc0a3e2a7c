#pragma once

#include "platform/MediaPlayer.h"

struct _GstElement;

// The GStreamer pipelines behind MediaPlayer; the media system is started before one is made.
struct MediaPipeline {
    _GstElement* pipeline = nullptr;  // one reference, the caller's
    // The element of the pipeline that takes the file's URI.
    _GstElement* uriElement = nullptr;
};

// Throws MediaSystemError when the media system lacks an element the pipeline needs or has no
// decoder at all.
MediaPipeline MakeMediaPipeline(MediaOutput output);

// Takes out what the last file added to the pipeline; it stands in the NULL state.
void ClearMediaPipeline(const MediaPipeline& media) noexcept;
