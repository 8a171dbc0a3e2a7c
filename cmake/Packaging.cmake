# The Debian package, built by `scripts/package` into build/somnivo_<version>-<revision>_<arch>.deb
# from the files of the target somnivo_installable.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME somnivo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The revision of the package, which data/changelog names; a new package of the same version
# counts it up.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# Everything `cmake --install` lays out, and the files of the Debian package alone.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/" "${PROJECT_BINARY_DIR};${PROJECT_NAME};deb;/")
set(CPACK_PACKAGE_CONTACT "Autoři programu Somnivo <autori@somnivo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "switch-off timer with a small music player")
# Lines of the description stay under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "\
Somnivo shuts the computer down, restarts it, logs the user off or puts it\n\
to sleep at a set time, after a countdown or when the play list has been\n\
played to its end. Beside the switch lives a small player for MP3, WAV, WMA,\n\
MIDI, AVI and MPEG files.\n\
The program speaks Czech.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://somnivo.example/")
# The libraries the program links (Qt, GStreamer, PulseAudio, TagLib, ...) come from
# dpkg-shlibdeps; what it loads at run time by name the linker cannot see: the GStreamer plugins that decode and show every supported file, the
# General MIDI sound font for .mid, and Qt's own Czech translations of the standard dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, \
gstreamer1.0-plugins-ugly, gstreamer1.0-libav, gstreamer1.0-x, \
timgm6mb-soundfont | sf2-soundfont-gm, qt6-translations-l10n")
# Somnivo runs without these, with less: the mixer button starts the first mixer it finds, the
# player is silent without a sound server, and the switch's actions need logind.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "pavucontrol | pwvucontrol | gnome-control-center, pulseaudio | pipewire-pulse, \
default-logind | logind")
include(CPack)
