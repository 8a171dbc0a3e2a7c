#include "platform/MediaPipelines.h"

#include <gst/gst.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/Error.h"

namespace {

GstElement* MakeElement(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (!element) {
        throw AppError(QStringLiteral("The media system has no element \"%1\"")
                           .arg(QString::fromLatin1(factory)));
    }
    return element;
}

// A sink that throws away what it gets, at the pace of real playing.
GstElement* MakeNullSink() {
    GstElement* sink = MakeElement("fakesink");
    g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

// A sink that shows pictures in a window of its own, the first of the desktop's that works here;
// a null sink when none does, so that a video file still plays its sound. GStreamer's automatic
// choice is not used: it also tries sinks that take over the console, and the DirectFB one
// crashes the process where there is no console to take.
GstElement* MakeWindowSink() {
    for (const char* name : {"xvimagesink", "glimagesink", "ximagesink", "waylandsink"}) {
        GstElement* sink = gst_element_factory_make(name, nullptr);
        if (!sink) {
            continue;
        }
        gst_object_ref_sink(sink);
        const bool works = gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
        gst_element_set_state(sink, GST_STATE_NULL);
        if (works) {
            return sink;
        }
        gst_object_unref(sink);
    }
    return GST_ELEMENT(gst_object_ref_sink(MakeNullSink()));
}

// The General MIDI sound font for the MIDI synthesizer; empty leaves the synthesizer's own choice.
QByteArray FindSoundFont() {
    const char* const names[] = {"sounds/sf2/default-GM.sf2", "sounds/sf2/TimGM6mb.sf2"};
    for (const char* name : names) {
        QString path =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString::fromLatin1(name));
        if (path.isEmpty() && QFileInfo::exists(QStringLiteral("/usr/share/") + name)) {
            path = QStringLiteral("/usr/share/") + name;
        }
        if (!path.isEmpty()) {
            return QFile::encodeName(path);
        }
    }
    return {};
}

// The sound font lives as long as the pipeline whose elements read it.
const QByteArray* KeepSoundFont(GstElement* pipeline) {
    auto* font = new QByteArray(FindSoundFont());
    g_object_set_data_full(G_OBJECT(pipeline), "sound-font", font,
                           [](gpointer data) { delete static_cast<QByteArray*>(data); });
    return font;
}

// Runs in whichever thread makes the element; it only reads the font path, which never changes.
void SetUpElement(GstElement*, GstElement* element, gpointer soundFont) {
    GstElementFactory* factory = gst_element_get_factory(element);
    const auto* font = static_cast<const QByteArray*>(soundFont);
    if (factory && !font->isEmpty() &&
        g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "fluiddec") == 0) {
        g_object_set(element, "soundfont", font->constData(), nullptr);
    }
}

// The same for a pipeline of our own, which hears of each element the decoder adds.
void SetUpAddedElement(GstBin*, GstBin*, GstElement* element, gpointer soundFont) {
    SetUpElement(nullptr, element, soundFont);
}

MediaPipeline MakePlayBin(MediaOutput output) {
    GstElement* playbin = GST_ELEMENT(gst_object_ref_sink(MakeElement("playbin")));
    try {
        if (output == MediaOutput::Null) {
            g_object_set(playbin, "audio-sink", MakeNullSink(), "video-sink", MakeNullSink(),
                         nullptr);
        } else {
            GstElement* video = MakeWindowSink();
            g_object_set(playbin, "video-sink", video, nullptr);
            gst_object_unref(video);
        }
    } catch (const AppError&) {
        gst_object_unref(playbin);
        throw;
    }
    g_signal_connect(playbin, "element-setup", G_CALLBACK(SetUpElement),
                     const_cast<QByteArray*>(KeepSoundFont(playbin)));
    return {playbin, playbin};
}

bool IsSoundOrPictures(GstPad* pad) {
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps) {
        caps = gst_pad_query_caps(pad, nullptr);
    }
    bool result = false;
    if (caps && gst_caps_get_size(caps) > 0) {
        const char* type = gst_structure_get_name(gst_caps_get_structure(caps, 0));
        result = g_str_has_prefix(type, "audio/") || g_str_has_prefix(type, "video/");
    }
    if (caps) {
        gst_caps_unref(caps);
    }
    return result;
}

// Runs in a streaming thread for each decoded stream of the probe pipeline. Other streams
// (subtitles) stay unlinked, as they would stay unseen; a file of nothing else fails to open.
void AddNullSink(GstElement*, GstPad* pad, gpointer pipeline) {
    if (!IsSoundOrPictures(pad)) {
        return;
    }
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (!sink) {
        return;  // the stream stays unlinked, and the open fails with the media system's error
    }
    g_object_set(sink, "sync", TRUE, nullptr);
    gst_bin_add(GST_BIN(pipeline), sink);
    // In step with the pipeline before any data can reach it.
    gst_element_sync_state_with_parent(sink);
    GstPad* input = gst_element_get_static_pad(sink, "sink");
    gst_pad_link(pad, input);
    gst_object_unref(input);
}

MediaPipeline MakeProbePipeline() {
    GstElement* decoder = MakeElement("uridecodebin");
    GstElement* pipeline = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)));
    gst_bin_add(GST_BIN(pipeline), decoder);
    g_signal_connect(decoder, "pad-added", G_CALLBACK(AddNullSink), pipeline);
    g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(SetUpAddedElement),
                     const_cast<QByteArray*>(KeepSoundFont(pipeline)));
    return {pipeline, decoder};
}

}  // namespace

MediaPipeline MakeMediaPipeline(MediaOutput output) {
    return output == MediaOutput::Probe ? MakeProbePipeline() : MakePlayBin(output);
}

void ClearMediaPipeline(const MediaPipeline& media) noexcept {
    if (media.uriElement == media.pipeline) {
        return;  // a playbin keeps its own elements
    }
    // The elements of the last file; the next one adds its own.
    for (;;) {
        GstIterator* elements = gst_bin_iterate_elements(GST_BIN(media.pipeline));
        GValue item = G_VALUE_INIT;
        GstElement* added = nullptr;
        while (!added && gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
            auto* element = GST_ELEMENT(g_value_get_object(&item));
            if (element != media.uriElement) {
                added = GST_ELEMENT(gst_object_ref(element));
            }
            g_value_unset(&item);
        }
        gst_iterator_free(elements);
        if (!added) {
            return;
        }
        gst_bin_remove(GST_BIN(media.pipeline), added);
        gst_object_unref(added);
    }
}
