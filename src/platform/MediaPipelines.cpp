#include "platform/MediaPipelines.h"

#include <gst/gst.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>

#include "platform/Error.h"

namespace {

[[noreturn]] void ThrowUnusable(const QString& reason) {
    throw MediaSystemError(QStringLiteral("The media system is not usable: %1").arg(reason));
}

// The elements every pipeline is made of: without one of them no file can be played.
GstElement* MakeElement(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (!element) {
        ThrowUnusable(QStringLiteral("it has no element \"%1\"").arg(QString::fromLatin1(factory)));
    }
    return element;
}

// Without a single decoder every file would fail as if it were bad.
void RequireDecoders() {
    GList* decoders =
        gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER, GST_RANK_MARGINAL);
    const bool none = decoders == nullptr;
    gst_plugin_feature_list_free(decoders);
    if (none) {
        ThrowUnusable(QStringLiteral("no decoders are installed"));
    }
}

// Whether one of the element's sink templates names MIDI files (not merely takes anything).
bool TakesMidiFiles(GstElementFactory* factory, GstCaps* midi) {
    for (const GList* item = gst_element_factory_get_static_pad_templates(factory); item;
         item = item->next) {
        auto* pad = static_cast<GstStaticPadTemplate*>(item->data);
        if (pad->direction != GST_PAD_SINK) {
            continue;
        }
        GstCaps* caps = gst_static_caps_get(&pad->static_caps);
        const bool takes = !gst_caps_is_any(caps) && gst_caps_can_intersect(caps, midi);
        gst_caps_unref(caps);
        if (takes) {
            return true;
        }
    }
    return false;
}

// MIDI files play through midiparse and a synthesizer of its events with the sound font the
// program brings. Decoders of whole MIDI files that other programs' packages install (WildMidi)
// are never chosen here: the program is not tried with them, and they would make a MIDI file
// play or fail differently from one computer to the next.
void WithdrawOtherMidiDecoders() {
    GstCaps* midi = gst_caps_from_string("audio/midi; audio/riff-midi");
    GList* all = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODABLE,
                                                       GST_RANK_MARGINAL);
    for (GList* item = all; item; item = item->next) {
        auto* factory = GST_ELEMENT_FACTORY(item->data);
        if (!g_str_equal(gst_plugin_feature_get_name(factory), "midiparse") &&
            TakesMidiFiles(factory, midi)) {
            gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_NONE);
        }
    }
    gst_plugin_feature_list_free(all);
    gst_caps_unref(midi);
}

// Whether the user ranked one of these features for the media system (GST_PLUGIN_FEATURE_RANK).
bool RankedByTheUser(const GList* features) {
    const QByteArray ranks = qgetenv("GST_PLUGIN_FEATURE_RANK");
    for (const QByteArray& entry : ranks.split(',')) {
        const QByteArray name = entry.left(entry.indexOf(':')).trimmed();
        for (const GList* item = features; item; item = item->next) {
            if (name == gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(item->data))) {
                return true;
            }
        }
    }
    return false;
}

// MP3 files (and the MPEG audio of video files) are decoded by mpg123, which loads no more than
// itself. The media system ranks FFmpeg's decoder as high and takes it first, and FFmpeg's
// libraries load some forty more (video codecs, TLS, speech voices) and keep about 30 MB of them
// resident while an MP3 plays. FFmpeg still decodes what only it can (WMA, pictures). Users who
// ranked the MP3 decoders themselves keep their order.
void PreferMpg123() {
    GstPluginFeature* mpg123 = gst_registry_lookup_feature(gst_registry_get(), "mpg123audiodec");
    if (!mpg123) {
        return;  // FFmpeg's decoder it is
    }
    GstCaps* mpeg = gst_caps_from_string("audio/mpeg, mpegversion=(int)1, layer=(int)3");
    GList* all =
        gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER, GST_RANK_NONE);
    GList* fitting = gst_element_factory_list_filter(all, mpeg, GST_PAD_SINK, FALSE);
    guint highest = 0;
    for (GList* item = fitting; item; item = item->next) {
        if (item->data != mpg123) {
            highest =
                std::max(highest, gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(item->data)));
        }
    }
    if (gst_plugin_feature_get_rank(mpg123) <= highest && !RankedByTheUser(fitting)) {
        gst_plugin_feature_set_rank(mpg123, highest + 1);
    }
    gst_plugin_feature_list_free(fitting);
    gst_plugin_feature_list_free(all);
    gst_caps_unref(mpeg);
    gst_object_unref(mpg123);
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
// crashes the process where there is no console to take. Throws when not even a null sink can
// be made.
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

// Runs in the streaming thread that links the video sink; the bin gets its window sink once.
void FillVideoSink(GstPad* input, GstPad*, gpointer bin) {
    if (GST_BIN_NUMCHILDREN(bin) > 0) {
        return;
    }
    GstElement* sink = nullptr;
    try {
        sink = MakeWindowSink();
    } catch (const AppError&) {
        return;  // the pictures stay unlinked, which fails the file with the media system's words
    }
    gst_bin_add(GST_BIN(bin), sink);
    GstPad* target = gst_element_get_static_pad(sink, "sink");
    gst_ghost_pad_set_target(GST_GHOST_PAD(input), target);
    gst_object_unref(target);
    gst_element_sync_state_with_parent(sink);
    gst_object_unref(sink);
}

// The playbin's video sink: a bin that makes the window sink inside it only when pictures are
// linked to it. The playbin readies its sinks before it knows what a file holds, and a window
// sink made then would load and open the desktop's video output for every audio file too. The
// bin takes raw pictures only, so that the playbin decodes them for any window sink.
GstElement* MakeLazyVideoSink() {
    GstElement* bin = GST_ELEMENT(gst_object_ref_sink(gst_bin_new(nullptr)));
    GstCaps* raw = gst_caps_new_empty_simple("video/x-raw");
    GstPadTemplate* pictures = gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, raw);
    GstPad* input = gst_ghost_pad_new_no_target_from_template("sink", pictures);
    g_signal_connect(input, "linked", G_CALLBACK(FillVideoSink), bin);
    gst_element_add_pad(bin, input);
    gst_object_unref(pictures);
    gst_caps_unref(raw);
    return bin;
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

// What the callbacks of a pipeline read; it lives as long as the pipeline.
struct PipelineState {
    QByteArray soundFont = FindSoundFont();
    // Whether the probe opens MIDI files only as far as their parser: not known yet (-1), no (0),
    // yes (1). Found out in a streaming thread.
    std::atomic<int> midiParsedOnly{-1};
};

PipelineState* KeepState(GstElement* pipeline) {
    auto* state = new PipelineState;
    g_object_set_data_full(G_OBJECT(pipeline), "state", state,
                           [](gpointer data) { delete static_cast<PipelineState*>(data); });
    return state;
}

// Runs in whichever thread makes the element; it only reads the font path, which never changes.
void SetUpElement(GstElement*, GstElement* element, gpointer state) {
    GstElementFactory* factory = gst_element_get_factory(element);
    const QByteArray* font = &static_cast<const PipelineState*>(state)->soundFont;
    if (factory && !font->isEmpty() &&
        g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "fluiddec") == 0) {
        g_object_set(element, "soundfont", font->constData(), nullptr);
    }
}

// The same for a pipeline of our own, which hears of each element the decoder adds.
void SetUpAddedElement(GstBin*, GstBin*, GstElement* element, gpointer state) {
    SetUpElement(nullptr, element, state);
}

MediaPipeline MakePlayBin(MediaOutput output) {
    GstElement* playbin = GST_ELEMENT(gst_object_ref_sink(MakeElement("playbin")));
    try {
        if (output == MediaOutput::Null) {
            g_object_set(playbin, "audio-sink", MakeNullSink(), "video-sink", MakeNullSink(),
                         nullptr);
        } else {
            GstElement* video = MakeLazyVideoSink();
            g_object_set(playbin, "video-sink", video, nullptr);
            gst_object_unref(video);
        }
    } catch (const AppError&) {
        gst_object_unref(playbin);
        throw;
    }
    g_signal_connect(playbin, "element-setup", G_CALLBACK(SetUpElement), KeepState(playbin));
    return {playbin, playbin};
}

const char* MediaType(GstCaps* caps) {
    return caps && gst_caps_get_size(caps) > 0
               ? gst_structure_get_name(gst_caps_get_structure(caps, 0))
               : "";
}

bool IsMidiFile(const char* type) {
    return g_str_equal(type, "audio/midi") || g_str_equal(type, "audio/riff-midi");
}

// The elements of `type` that the media system would try for `caps`, best first.
GList* ElementsFor(GstElementFactoryListType type, GstCaps* caps) {
    GList* all = gst_element_factory_list_get_elements(type, GST_RANK_MARGINAL);
    GList* fitting = gst_element_factory_list_filter(all, caps, GST_PAD_SINK, FALSE);
    gst_plugin_feature_list_free(all);
    return g_list_sort(fitting, gst_plugin_feature_rank_compare_func);
}

// Whether the parser the probe puts in front of a MIDI file is the one the media system chooses.
bool MidiParserChosen(GstCaps* file) {
    GList* fitting = ElementsFor(GST_ELEMENT_FACTORY_TYPE_DECODABLE, file);
    const bool chosen =
        fitting && g_str_equal(gst_plugin_feature_get_name(fitting->data), "midiparse");
    gst_plugin_feature_list_free(fitting);
    return chosen;
}

// Whether a synthesizer of MIDI events is installed and starts here (finds its sound font),
// trying them in the order the media system would.
bool SynthesizerStarts(PipelineState* state) {
    GstCaps* events = gst_caps_new_empty_simple("audio/x-midi-event");
    GList* fitting = ElementsFor(GST_ELEMENT_FACTORY_TYPE_DECODER, events);
    bool starts = false;
    for (GList* item = fitting; item && !starts; item = item->next) {
        GstElement* synthesizer =
            gst_element_factory_create(GST_ELEMENT_FACTORY(item->data), nullptr);
        if (synthesizer) {
            gst_object_ref_sink(synthesizer);
            SetUpElement(nullptr, synthesizer, state);
            starts =
                gst_element_set_state(synthesizer, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
            gst_element_set_state(synthesizer, GST_STATE_NULL);
            gst_object_unref(synthesizer);
        }
    }
    gst_plugin_feature_list_free(fitting);
    gst_caps_unref(events);
    return starts;
}

// Starting the synthesizer costs more than all the rest of opening a MIDI file, and whether it
// starts is the same for every file. The probe asks that once; from then on it opens MIDI files
// only as far as their parser, which is where a bad one fails. Where no synthesizer starts, they
// are decoded as usual, to fail as they would when played.
gboolean ContinueDecoding(GstElement*, GstPad*, GstCaps* caps, gpointer data) {
    auto* state = static_cast<PipelineState*>(data);
    if (!IsMidiFile(MediaType(caps))) {
        return TRUE;
    }
    if (state->midiParsedOnly < 0) {
        state->midiParsedOnly = MidiParserChosen(caps) && SynthesizerStarts(state) ? 1 : 0;
    }
    return state->midiParsedOnly == 0;
}

GstElement* AddElement(GstBin* bin, const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (element) {
        gst_bin_add(bin, element);
    }
    return element;
}

// Runs in a streaming thread for each stream the probe pipeline's decoder puts out: sound and
// pictures go to a null sink of their own, a MIDI file through its parser first. Other streams
// (subtitles) stay unlinked, as they would stay unseen.
void AddNullSink(GstElement*, GstPad* pad, gpointer pipeline) {
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps) {
        caps = gst_pad_query_caps(pad, nullptr);
    }
    const char* type = MediaType(caps);
    const bool midi = IsMidiFile(type);
    const bool wanted =
        midi || g_str_has_prefix(type, "audio/") || g_str_has_prefix(type, "video/");
    if (caps) {
        gst_caps_unref(caps);
    }
    GstElement* sink = wanted ? AddElement(GST_BIN(pipeline), "fakesink") : nullptr;
    GstElement* parser = midi && sink ? AddElement(GST_BIN(pipeline), "midiparse") : nullptr;
    if (!sink || (midi && !parser)) {
        return;  // the stream stays unlinked
    }
    g_object_set(sink, "sync", TRUE, nullptr);
    // Linked and in step with the pipeline before any data can reach them.
    if (parser) {
        gst_element_link(parser, sink);
        gst_element_sync_state_with_parent(sink);
    }
    GstElement* first = parser ? parser : sink;
    gst_element_sync_state_with_parent(first);
    GstPad* input = gst_element_get_static_pad(first, "sink");
    gst_pad_link(pad, input);
    gst_object_unref(input);
}

// Runs in a streaming thread once the decoder has put out every stream of the file, before it
// counts as open. Unlinked streams alone would fail only once data reaches them, which may be
// after that.
void RefuseSilentFile(GstElement* decoder, gpointer pipeline) {
    GST_OBJECT_LOCK(pipeline);
    const bool linked = GST_BIN_NUMCHILDREN(pipeline) > 1;  // the decoder and what it feeds
    GST_OBJECT_UNLOCK(pipeline);
    if (!linked) {
        GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_WRONG_TYPE,
                                            "The file has nothing to hear or see.");
        gst_element_post_message(decoder,
                                 gst_message_new_error(GST_OBJECT(decoder), error, nullptr));
        g_error_free(error);
    }
}

MediaPipeline MakeProbePipeline() {
    GstElement* decoder = MakeElement("uridecodebin");
    GstElement* pipeline = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)));
    gst_bin_add(GST_BIN(pipeline), decoder);
    PipelineState* state = KeepState(pipeline);
    g_signal_connect(decoder, "pad-added", G_CALLBACK(AddNullSink), pipeline);
    g_signal_connect(decoder, "autoplug-continue", G_CALLBACK(ContinueDecoding), state);
    g_signal_connect(decoder, "no-more-pads", G_CALLBACK(RefuseSilentFile), pipeline);
    g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(SetUpAddedElement), state);
    return {pipeline, decoder};
}

}  // namespace

MediaPipeline MakeMediaPipeline(MediaOutput output) {
    RequireDecoders();
    WithdrawOtherMidiDecoders();
    PreferMpg123();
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
        // One added while the pipeline was stopping may not have stopped with it.
        gst_element_set_state(added, GST_STATE_NULL);
        gst_object_unref(added);
    }
}
