#include "home/solvane_home_page.h"

#include "widgets/page_block.h"

// The contents of the page's blocks below the language selectors. Until they
// are filled, the blocks show their frame only.
void SolvaneHomePage::buildSections()
{
}

void SolvaneHomePage::retranslateSections()
{
}
