# The maker's identity, set once and used by every artefact: the Windows
# version block (CompanyName, LegalCopyright), the MSI (manufacturer, the
# installed programs' publisher and links), the signatures' link, the Debian
# package (maintainer, copyright file) and the AppStream entry (developer,
# help link). A maker sets these for a release (README, "Releases").
zelmor_example_setting(ZELMOR_MAKER "The Zelmor developers"
    "The maker: publisher, company name and package maintainer's name"
    "the Windows version block and installer, the Debian package's maintainer and copyright, the AppStream developer")
set(ZELMOR_COPYRIGHT "" CACHE STRING
    "Copyright notice (empty: Copyright © <year of the release> <maker>)")
set(ZELMOR_SUPPORT_URL "" CACHE STRING
    "Support address shown with the installed program (empty: the home page, ZELMOR_CONTACT_HOME)")

if(ZELMOR_MAKER STREQUAL "")
  message(FATAL_ERROR "ZELMOR_MAKER is empty: every artefact names its maker")
endif()
string(SUBSTRING "${ZELMOR_RELEASE_DATE}" 0 4 ZELMOR_RELEASE_YEAR)
set(ZELMOR_COPYRIGHT_TEXT "${ZELMOR_COPYRIGHT}")
if(ZELMOR_COPYRIGHT_TEXT STREQUAL "")
  set(ZELMOR_COPYRIGHT_TEXT "Copyright © ${ZELMOR_RELEASE_YEAR} ${ZELMOR_MAKER}")
endif()
set(ZELMOR_SUPPORT_LINK "${ZELMOR_SUPPORT_URL}")
if(ZELMOR_SUPPORT_LINK STREQUAL "")
  set(ZELMOR_SUPPORT_LINK "${ZELMOR_CONTACT_HOME}")
endif()
